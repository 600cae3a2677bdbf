#pragma once
// The messages that route a receiver to its LNB beyond a DiSEqC 1.0 switch:
// the uncommitted switch of DiSEqC 1.1, the two-way tone burst, and the
// channel-change commands of single-cable distribution (EN 50494 and
// EN 50607). Each is a pure function from settings to bytes; when the
// messages go out, and with which pauses, is the tune's plan (tune.h).

#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

using DiSEqCMessage = std::vector<uint8_t>;

// DiSEqC 1.1 "Write N1": E0 10 39 F(port - 1) for port 1 to 16; with
// `repeated` the framing is E1 (a repeat, no reply wanted). Ports outside
// 1 to 16 give an empty message.
DiSEqCMessage uncommittedSwitchMessage(int port, bool repeated);

// The committed switch of DiSEqC 1.0, E0 10 38 Fx (E1 when `repeated`): bit 0
// high band, bit 1 horizontal, bits 2 and 3 the port (1 A, 2 B, 3 C, 4 D).
DiSEqCMessage committedSwitchMessage(int port, bool horizontal, bool highBand, bool repeated);

enum class ToneBurst { None, A, B };

// The tone burst as DVBSendDiSEqC carries it: one byte, 00 for A, 01 for B
// (KV_TONE_BURST_A and KV_TONE_BURST_B of the plug-in interface); empty for
// none.
DiSEqCMessage toneBurstMessage(ToneBurst burst);

enum class SingleCable { Off, EN50494, EN50607 };

// One receiver's place on a single-cable network.
struct SingleCableSettings {
  SingleCable standard = SingleCable::Off;
  int userBand = 1;       // EN 50494: 1 to 8; EN 50607: 1 to 32
  int userBandMhz = 1210; // the user band's centre frequency on the cable
  int position = 1;       // EN 50494: 1 (A) or 2 (B); EN 50607: 1 to 64
  std::optional<int> pin; // 0 to 255, for a network whose user bands are locked
  bool operator==(const SingleCableSettings &) const = default;
};

// The lowest and highest user band frequency the tuners take, MHz.
inline constexpr int kMinUserBandMhz = 950;
inline constexpr int kMaxUserBandMhz = 2150;

// What a single-cable tune sends and tunes.
struct SingleCableTune {
  DiSEqCMessage command; // sent with the supply raised to 18 V
  int64_t tunedKhz = 0;  // the frequency the receiver tunes on the cable
};

// The channel-change command for a transponder whose intermediate frequency
// (its distance from the LNB's oscillator) is `ifKhz`, in the band and
// polarization given, and the frequency the receiver must then tune.
//
// EN 50494 (ODU_Channel_change, E0 10 5A D1 D2, or with a PIN
// ODU_Channel_change_MDU, E0 10 5C D1 D2 PIN), with frequencies in MHz:
//   T  = floor((f_IF + 2 + f_UB) / 4) - 350, at most 1023 (10 bits)
//   D1 = (band - 1) << 5 | position B << 4 | horizontal << 3 | high band << 2 | T >> 8
//   D2 = T & FF;  tuned: (T + 350) * 4 - f_IF
// EN 50607 (ODU_Channel_change 70 D1 D2 D3, or with a PIN 71 D1 D2 D3 PIN):
//   T  = round(f_IF) - 100, 0 to 2047 (11 bits)
//   D1 = (band - 1) << 3 | T >> 8;  D2 = T & FF
//   D3 = (position - 1) << 2 | horizontal << 1 | high band;  tuned: f_UB
// Fails with a message for a band, position, PIN or user band frequency out
// of range, or a transponder whose T falls outside its bits.
Result<SingleCableTune> singleCableTune(const SingleCableSettings &settings, int64_t ifKhz, bool horizontal,
                                        bool highBand);

// Whether the settings themselves are possible (band, position, PIN, user
// band frequency); a failure says which is not.
Status checkSingleCableSettings(const SingleCableSettings &settings);

} // namespace korvane
