#pragma once
// One tuning: the Tuner tab's settings turned into the DiSEqC messages and
// the tuning record, and their sending to the device.

#include "common/result.h"
#include "tuner/lnb.h"
#include "tuner/spin_field.h"
#include "tuner/switch_messages.h"
#include "tuner/tuner_device.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The switch in front of the LNB: none (a plain LNB), the committed
// DiSEqC 1.0 switch with ports A to D, the uncommitted DiSEqC 1.1 switch with
// ports 1 to 16, or the two cascaded.
enum class DiSEqCMode { None, Version10, Version11, Cascaded };

// The settings of one tune as the Tuner tab holds them: field texts as typed,
// list choices as indexes. Defaults are the tab's initial state.
struct TuneSettings {
  std::string frequencyMhzText = "11044";   // Freq, MHz
  SpinRange freqRange = kFreqDesignRange;   // Freq's current range
  std::string symbolRateKspsText = "44948"; // symbolrate2, ksymbols/s
  SpinRange symbolRateRange = kSymbolRateRange;
  int polarizationIndex = 0; // ComboBox2: 0 vertical, anything else (also -1) horizontal
  std::string lnbType = "Ku-Band";
  std::string lof1KhzText = std::to_string(kKuLowOscillatorKhz); // kHz
  std::string switchKhzText = std::to_string(kKuBandSwitchKhz);
  std::string lof2KhzText = std::to_string(kKuHighOscillatorKhz);
  bool lnbPower = true;
  DiSEqCMode diseqc = DiSEqCMode::None;
  int lnbPort = 1;                   // 1 to 4: LNB1 (port A) to LNB4 (port D)
  int uncommittedPort = 1;           // 1 to 16, with DiSEqC 1.1 or the cascade
  ToneBurst burst = ToneBurst::None; // a two-way switch, after the messages
  // Single cable: the receiver tunes its user band. It takes no switch.
  SingleCableSettings singleCable;
};

// One tune in numbers: what a plan is made from. The Tuner tab's field texts
// are read into it once (tuneRequest); nothing after that parses text.
struct TuneRequest {
  int64_t frequencyKhz = 0;   // the transponder
  int64_t symbolRateSps = 0;  // symbols per second
  bool horizontal = false;    // 18 V (horizontal or left) rather than 13 V
  std::string lnbType;        // a type of the LNB table, or "Other" with the oscillators below
  int64_t lof1Khz = 0, lof2Khz = 0, lnbSwitchKhz = 0; // the LNB's oscillators and band switch
  SpinRange band;             // the frequencies the LNB receives, in MHz
  // The band bit of a DiSEqC 1.0 switch compares the Switch field, whatever
  // the LNB type; none unless such a switch is in front of the LNB.
  std::optional<int64_t> committedSwitchKhz;
  bool lnbPower = true;
  DiSEqCMode diseqc = DiSEqCMode::None;
  int lnbPort = 1;
  int uncommittedPort = 1;
  ToneBurst burst = ToneBurst::None;
  SingleCableSettings singleCable;
};

// The numbers of the settings' texts, or the message of the first text that
// should be an integer and is not (Switch with DiSEqC 1.0 or the cascade;
// Lof1, Lof2, Switch with type "Other"). The frequency and symbol rate read
// as their spin fields do (a text that is no integer reads as the field's
// minimum).
Result<TuneRequest> tuneRequest(const TuneSettings &settings);

// The polarization index of an English word, as the command line takes it:
// 0 "Vertical", 1 "Horizontal" (compared without regard to case), -1 for any
// other text. The window compares with its list's own, possibly translated,
// entries instead.
int polarizationIndexForText(const std::string &text);

constexpr uint8_t kDiSEqCOption = 255;
constexpr int kDiSEqCGapMs = 60;        // after each DiSEqC 1.0 send
constexpr int kDiSEqCMessageGapMs = 15; // after each other message and the burst
constexpr int kBeforeTuneMs = 20;       // after the DiSEqC setting, always
constexpr int kAfterTuneMs = 50;        // after an accepted tune

// One DVBSendDiSEqC of a tune and the pause after it.
struct DiSEqCSend {
  DiSEqCMessage message; // sent with option 255
  int waitAfterMs = 0;
  bool operator==(const DiSEqCSend &) const = default;
};

// What a tune sends, in order.
struct TunePlan {
  std::vector<DiSEqCSend> diseqc;
  TTunerParams params{};
};

// The plan of a tune, or the message that says why there is none: the
// conversion message of the first field text that should be an integer and is
// not (Switch with DiSEqC 1.0; Lof1, Lof2, Switch with type "Other"), a
// frequency whose kHz value does not fit the record, a port, user band,
// position or PIN out of range, a transponder the user band cannot reach,
// single cable together with a switch or a tone burst, or a frequency outside
// the LNB's band (the chosen type's band; for "Other" the range its
// oscillators give), which names the band.
//
// The switch messages, each followed by its pause:
// - none: E0 00 00 (no pause);
// - DiSEqC 1.0: E0 10 38 Fx, then three times E1 10 38 Fx, 60 ms after each;
// - DiSEqC 1.1: E0 10 39 Fx, then once more with E1, 15 ms after each;
// - cascaded: E0 10 38, E0 10 39, then both again with E1, 15 ms after each.
//   Whichever switch is nearer the receiver switches on the first pass; the
//   one behind it hears its own command only once the path to it is made,
//   so both go out a second time as repeated commands (DiSEqC 1.1's rule for
//   cascades: every level beyond the first needs one repeat);
// - then the tone burst, if any, and 15 ms.
// With single cable the channel-change command alone, and the record asks
// for the user band: Frequency the frequency to tune on the cable, LOF 0
// (KV_SINGLE_CABLE_LOF), no 22 kHz tone, 13 V (0 when the supply is off).
Result<TunePlan> planTune(const TuneRequest &request);
// The plan of the settings' numbers (tuneRequest, then planTune).
Result<TunePlan> planTune(const TuneSettings &settings);

enum class TuneOutcome {
  Tuned,       // the device accepted the record
  Refused,     // the device returned non-zero: "Please insert a valid parameters!"
  InvalidInput // a field text is not a number: nothing was sent, see `error`
};

struct TuneResult {
  TuneOutcome outcome = TuneOutcome::InvalidInput;
  std::string error; // the message for InvalidInput
  bool ok() const { return outcome == TuneOutcome::Tuned; }
};

// Sends the DiSEqC setting, waits 20 ms, sends the record and waits 50 ms when
// it was accepted. Invalid input stops the tune before anything is sent.
TuneResult tuneDevice(const TuneRequest &request, TunerDevice &device);
TuneResult tuneDevice(const TuneSettings &settings, TunerDevice &device);

} // namespace korvane
