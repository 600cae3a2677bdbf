#include "tuner/switch_messages.h"

#include "common/numbers.h"

#include <string>

namespace korvane {

namespace {

constexpr uint8_t kFraming = 0xE0;         // command from the master, no reply wanted
constexpr uint8_t kFramingRepeated = 0xE1; // the same, repeated
constexpr uint8_t kAnyLnbOrSwitch = 0x10;  // address: any LNB, switcher or SMATV

std::string outOfRange(const char *what, int value, int low, int high) {
  return std::string(what) + " " + std::to_string(value) + " lies outside " + std::to_string(low) + " to " +
         std::to_string(high);
}

} // namespace

DiSEqCMessage uncommittedSwitchMessage(int port, bool repeated) {
  if (port < 1 || port > 16)
    return {};
  return {repeated ? kFramingRepeated : kFraming, kAnyLnbOrSwitch, 0x39, static_cast<uint8_t>(0xF0 | (port - 1))};
}

DiSEqCMessage committedSwitchMessage(int port, bool horizontal, bool highBand, bool repeated) {
  uint8_t data = 0xF0;
  if (horizontal)
    data |= 0x02;
  if (highBand)
    data |= 0x01;
  if (port != 1 && port != 2)
    data |= 0x08;
  if (port != 1 && port != 3)
    data |= 0x04;
  return {repeated ? kFramingRepeated : kFraming, kAnyLnbOrSwitch, 0x38, data};
}

DiSEqCMessage toneBurstMessage(ToneBurst burst) {
  switch (burst) {
  case ToneBurst::A:
    return {0x00};
  case ToneBurst::B:
    return {0x01};
  case ToneBurst::None:
    break;
  }
  return {};
}

Status checkSingleCableSettings(const SingleCableSettings &s) {
  const bool first = s.standard == SingleCable::EN50494;
  const int bands = first ? 8 : 32;
  const int positions = first ? 2 : 64;
  if (s.userBand < 1 || s.userBand > bands)
    return Status::fail(outOfRange("User band", s.userBand, 1, bands));
  if (s.position < 1 || s.position > positions)
    return Status::fail(first ? "Position " + std::to_string(s.position) + " is neither A (1) nor B (2)"
                              : outOfRange("Position", s.position, 1, positions));
  if (s.pin && (*s.pin < 0 || *s.pin > 255))
    return Status::fail(outOfRange("PIN", *s.pin, 0, 255));
  if (s.userBandMhz < kMinUserBandMhz || s.userBandMhz > kMaxUserBandMhz)
    return Status::fail("The user band frequency " + std::to_string(s.userBandMhz) + " MHz lies outside " +
                        std::to_string(kMinUserBandMhz) + " to " + std::to_string(kMaxUserBandMhz) + " MHz");
  return Status::ok();
}

Result<SingleCableTune> singleCableTune(const SingleCableSettings &s, int64_t ifKhz, bool horizontal, bool highBand) {
  if (s.standard == SingleCable::Off)
    return Result<SingleCableTune>::fail("Single cable is off");
  if (Status possible = checkSingleCableSettings(s); !possible)
    return Result<SingleCableTune>::fail(std::move(possible.error));
  const std::string ifText = "the transponder's intermediate frequency of " + numberText(ifKhz / 1000.0L) + " MHz";
  SingleCableTune tune;
  if (s.standard == SingleCable::EN50494) {
    // floor((f_IF + 2 + f_UB) / 4) - 350, in kHz so that a typed oscillator
    // with a fraction of a MHz is not rounded away.
    const int64_t sum = ifKhz + 2000 + int64_t{s.userBandMhz} * 1000;
    const int64_t steps = sum >= 0 ? sum / 4000 : -((-sum + 3999) / 4000);
    const int64_t t = steps - 350;
    if (t < 0 || t > 1023)
      return Result<SingleCableTune>::fail("EN 50494 cannot reach " + ifText + " from the user band at " +
                                           std::to_string(s.userBandMhz) + " MHz (T = " + std::to_string(t) +
                                           ", 0 to 1023)");
    const uint8_t d1 = static_cast<uint8_t>((s.userBand - 1) << 5 | (s.position - 1) << 4 | (horizontal ? 8 : 0) |
                                            (highBand ? 4 : 0) | t >> 8);
    tune.command = {kFraming, kAnyLnbOrSwitch, static_cast<uint8_t>(s.pin ? 0x5C : 0x5A), d1,
                    static_cast<uint8_t>(t & 0xFF)};
    if (s.pin)
      tune.command.push_back(static_cast<uint8_t>(*s.pin));
    tune.tunedKhz = (t + 350) * 4000 - ifKhz;
  } else {
    const int64_t t = static_cast<int64_t>(roundHalfEven(ifKhz / 1000.0L)) - 100;
    if (t < 0 || t > 2047)
      return Result<SingleCableTune>::fail("EN 50607 cannot reach " + ifText + " (T = " + std::to_string(t) +
                                           ", 0 to 2047)");
    const uint8_t d1 = static_cast<uint8_t>((s.userBand - 1) << 3 | t >> 8);
    const uint8_t d3 = static_cast<uint8_t>((s.position - 1) << 2 | (horizontal ? 2 : 0) | (highBand ? 1 : 0));
    tune.command = {static_cast<uint8_t>(s.pin ? 0x71 : 0x70), d1, static_cast<uint8_t>(t & 0xFF), d3};
    if (s.pin)
      tune.command.push_back(static_cast<uint8_t>(*s.pin));
    tune.tunedKhz = int64_t{s.userBandMhz} * 1000;
  }
  return Result<SingleCableTune>::ok(tune);
}

} // namespace korvane
