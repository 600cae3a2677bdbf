/*
 * Builds the DiSEqC byte messages of motor commands, each E0 31 followed by the command's bytes,
 * and checks each number against its range first. motorMessage picks the bytes per action through
 * the message and outOfRange helpers. GotoAngle rounds the angle with motorAngleTenths, tests it
 * against the limit and packs it into two bytes. motorTravelSeconds is separate and only divides
 * distance by rate.
 */
#include "tuner/positioner.h"

#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace korvane {

namespace {

constexpr uint8_t kFraming = 0xE0;
constexpr uint8_t kPositioner = 0x31; // polar or azimuth positioner

// The tenths of a degree as sixteenths: the nearest sixteenth of each tenth.
constexpr uint8_t kSixteenths[10] = {0x0, 0x2, 0x3, 0x5, 0x6, 0x8, 0xA, 0xB, 0xD, 0xE};

std::string degreesText(double degrees) {
  char text[32];
  // One decimal, as the refusal messages show angles.
  std::snprintf(text, sizeof text, "%.1f", degrees);
  return text;
}

Result<DiSEqCMessage> message(std::initializer_list<uint8_t> tail) {
  DiSEqCMessage m = {kFraming, kPositioner};
  m.insert(m.end(), tail);
  return Result<DiSEqCMessage>::ok(m);
}

Result<DiSEqCMessage> outOfRange(const char *what, int value, int low, int high) {
  return Result<DiSEqCMessage>::fail(std::string(what) + " " + std::to_string(value) + " lies outside " +
                                     std::to_string(low) + " to " + std::to_string(high));
}

} // namespace

double motorAngleTenths(double angleDeg) {
  // The product is taken in long double before rounding; 0.25 becomes 2.5 tenths, which rounds to
  // 2, giving 0.2.
  return static_cast<double>(roundHalfEven(static_cast<long double>(angleDeg) * 10) / 10);
}

Result<DiSEqCMessage> motorMessage(const MotorCommand &c) {
  switch (c.action) {
  case MotorAction::Halt:
    return message({0x60});
  case MotorAction::LimitsOff:
    return message({0x63});
  case MotorAction::SetEastLimit:
    return message({0x66});
  case MotorAction::SetWestLimit:
    return message({0x67});
  case MotorAction::LimitsOn:
    return message({0x6A, 0x00});
  case MotorAction::DriveEast:
  case MotorAction::DriveWest: {
    if (c.number < 0 || c.number > kMaxMotorSteps)
      return outOfRange("A drive of", c.number, 0, kMaxMotorSteps);
    const uint8_t command = c.action == MotorAction::DriveEast ? 0x68 : 0x69;
    // 00 turns until halted; 80 to FF are steps, FF one step.
    return message({command, static_cast<uint8_t>(c.number == 0 ? 0 : 256 - c.number)});
  }
  case MotorAction::Store:
    if (c.number < 1 || c.number > kMaxMotorPosition)
      return outOfRange("Position", c.number, 1, kMaxMotorPosition); // 0 would switch the limits on
    return message({0x6A, static_cast<uint8_t>(c.number)});
  case MotorAction::Goto:
    if (c.number < 0 || c.number > kMaxMotorPosition)
      return outOfRange("Position", c.number, 0, kMaxMotorPosition);
    return message({0x6B, static_cast<uint8_t>(c.number)});
  case MotorAction::Recalculate:
    return message({0x6F});
  case MotorAction::GotoAngle: {
    if (!std::isfinite(c.angleDeg))
      return Result<DiSEqCMessage>::fail("The motor angle is not a number");
    const double angle = motorAngleTenths(c.angleDeg);
    // The rounded angle is compared, so with a limit of 75, 75.04 rounds to 75.0 and passes.
    if (std::fabs(angle) > c.limitDeg)
      return Result<DiSEqCMessage>::fail("The motor would turn " + degreesText(std::fabs(angle)) + " degrees " +
                                         (angle < 0 ? "west" : "east") + ", beyond its limit of " +
                                         degreesText(c.limitDeg) + " degrees");
    // The angle is turned back into whole tenths so that the modulo below picks the right
    // sixteenth.
    const long tenths = std::lround(std::fabs(angle) * 10);
    const unsigned whole = static_cast<unsigned>(tenths / 10);
    // This can trip only when the limit lets angles past 255 degrees.
    if (whole > 0xFF)
      return Result<DiSEqCMessage>::fail("The motor angle " + degreesText(angle) + " is beyond any motor");
    // For example, 10.0 east gives 100 tenths and whole 10 (0xA), so the word is 0xE000 | 0xA0 |
    // 0x0, sent as E0 A0.
    const unsigned word = (angle < 0 ? 0xD000u : 0xE000u) | whole << 4 | kSixteenths[tenths % 10];
    return message({0x6E, static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)});
  }
  }
  // Reached only for an action value outside the cases above.
  return Result<DiSEqCMessage>::fail("Unknown motor command");
}

double motorTravelSeconds(double fromDeg, double toDeg, double degreesPerSecond) {
  // Written as a negation so that a NaN rate also returns 0.
  if (!(degreesPerSecond > 0))
    return 0;
  return std::fabs(toDeg - fromDeg) / degreesPerSecond;
}

} // namespace korvane
