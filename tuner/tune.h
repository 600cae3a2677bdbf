#pragma once
// One tuning: the Tuner tab's settings turned into the DiSEqC messages and
// the tuning record, and their sending to the device.

#include "tuner/result.h"
#include "tuner/spin_field.h"
#include "tuner/tuner_device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

enum class DiSEqCMode { None, Version10 };

// The settings of one tune as the Tuner tab holds them: field texts as typed,
// list choices as indexes. Defaults are the tab's initial state.
struct TuneSettings {
  std::string freqText = "11044";         // Freq, MHz
  SpinRange freqRange = kFreqDesignRange; // Freq's current range
  std::string symbolRateText = "44948";   // symbolrate2, ksymbols/s
  SpinRange symbolRateRange = kSymbolRateRange;
  int polarizationIndex = 0; // ComboBox2: 0 vertical, anything else (also -1) horizontal
  std::string lnbType = "Ku-Band";
  std::string lof1Text = "9750000"; // kHz
  std::string switchText = "11700000";
  std::string lof2Text = "10600000";
  bool lnbPower = true;
  DiSEqCMode diseqc = DiSEqCMode::None;
  int lnbPort = 1; // 1 to 4: LNB1 (port A) to LNB4 (port D)
};

// The polarization index of an English word, as the command line takes it:
// 0 "Vertical", 1 "Horizontal" (compared without regard to case), -1 for any
// other text. The window compares with its list's own, possibly translated,
// entries instead.
int polarizationIndexForText(const std::string &text);

constexpr uint8_t kDiSEqCOption = 255;
constexpr int kDiSEqCGapMs = 60;  // after each DiSEqC 1.0 send
constexpr int kBeforeTuneMs = 20; // after the DiSEqC setting, always
constexpr int kAfterTuneMs = 50;  // after an accepted tune

// What a tune sends, in order.
struct TunePlan {
  std::vector<std::vector<uint8_t>> diseqc; // each sent with option 255
  bool gapAfterEachMessage = false;         // 60 ms after each (DiSEqC 1.0)
  TTunerParams params{};
};

// The plan of a tune, or the conversion message of the first field text that
// should be an integer and is not (Switch with DiSEqC 1.0; Lof1, Lof2, Switch
// with type "Other"), or a frequency whose kHz value does not fit the record.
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
TuneResult TuneDevice(const TuneSettings &settings, TunerDevice &device);

} // namespace korvane
