#pragma once
// Motorised dishes: the commands of a DiSEqC 1.2 positioner (address 31, the
// polar or azimuth positioner) and the USALS "go to angle" command, each a
// pure function from the button's settings to the message; and how long a
// turn takes, for the progress the window shows. The motor angle itself
// follows from the site and the satellite (geometry/motor_angle.h).

#include "common/result.h"
#include "tuner/switch_messages.h"

namespace korvane {

enum class MotorKind { None, Positioner, Usals };

enum class MotorAction {
  Halt,         // E0 31 60
  LimitsOff,    // E0 31 63
  SetEastLimit, // E0 31 66: the east limit is where the dish stands now
  SetWestLimit, // E0 31 67
  LimitsOn,     // E0 31 6A 00
  DriveEast,    // E0 31 68 00 (until halted), or E0 31 68 (256 - n) for n steps
  DriveWest,    // E0 31 69 ..., likewise
  Store,        // E0 31 6A n: the dish's place is stored as position n
  Goto,         // E0 31 6B n: to stored position n (0: the reference)
  Recalculate,  // E0 31 6F: the stored positions recomputed
  GotoAngle,    // E0 31 6E hh ll: USALS, to a motor angle
};

struct MotorCommand {
  MotorAction action = MotorAction::Halt;
  // Drive: 0 turns until halted, 1 to 128 that many steps. Store: 1 to 255.
  // Goto: 0 to 255.
  int number = 0;
  double angleDeg = 0;  // GotoAngle: east positive
  double limitDeg = 75; // GotoAngle: the largest angle either way
};

inline constexpr int kMaxMotorSteps = 128;
inline constexpr int kMaxMotorPosition = 255;
inline constexpr double kDefaultMotorLimitDeg = 75;

// The message of a motor command, or why there is none: a number out of its
// range, or an angle beyond the limit.
//
// GotoAngle encodes the angle rounded to tenths (halves to the even tenth) in
// two bytes: the high nibble E for east or D for west (0.0 counts as east),
// then the whole degrees in eight bits, then the tenths as sixteenths in the
// low nibble (0 2 3 5 6 8 A B D E for .0 to .9), so 6.4 degrees east is
// E0 66 and 47.3 west D2 F5.
Result<DiSEqCMessage> motorMessage(const MotorCommand &command);

// The angle a GotoAngle sends, as the window and korvane show it: rounded to
// tenths, halves to the even tenth.
double motorAngleTenths(double angleDeg);

// The rate the motor turns at with the supply it gets: 18 V turns it
// faster. The defaults are typical of the small motors sold for USALS.
inline constexpr double kMotorRateAt13V = 1.5; // degrees per second
inline constexpr double kMotorRateAt18V = 2.4;

// Seconds the motor takes from one angle to another at a rate in degrees per
// second (0 for a rate that is not above 0).
double motorTravelSeconds(double fromDeg, double toDeg, double degreesPerSecond);

} // namespace korvane
