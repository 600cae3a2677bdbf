#pragma once
// The Tuner tab's settings as the settings store keeps them between runs:
// whole numbers, one a value, and what is done with one the tab would not
// take (left by a hand edit or another program).

#include "tuner/lnb.h"
#include "tuner/stored_wiring.h"
#include "tuner/tune.h"

namespace korvane {

// Values and defaults are the tab's initial state.
struct StoredTuner {
  int frequencyMhz = 11044;   // Freq
  int symbolRateKsps = 44948; // symbolrate2
  int polarization = 0;       // ComboBox2: 0 vertical, 1 horizontal
  int lnbType = 0;            // LNBType: 0 Ku-Band, 1 Circular, 2 C-Band, 3 Other
  // The three LNB fields, kHz, as they were shown (typed for "Other").
  int lof1Khz = kKuLowOscillatorKhz;
  int switchKhz = kKuBandSwitchKhz;
  int lof2Khz = kKuHighOscillatorKhz;
  int lnbPower = 1;    // LNBPower: 0 off, 1 on
  int diseqc = 0;      // 0 none, 1 DiSEqC 1.0
  int port = 1;        // LNB1 to LNB4: 1 to 4
  int sound = 0;       // the tone: 0 off, 1 on
  int soundSource = 0; // ComboBox3: 0 the level, 1 the quality
  bool operator==(const StoredTuner &) const = default;
};

// The largest number an LNB field takes: eight digits.
inline constexpr int kMaxLnbFieldKhz = 99999999;

// The stored values with each one the tab would not take replaced by its
// default: a choice outside its list (type 0 to 3, port 1 to 4, a switch
// other than 0 or 1), an LNB field value below 0 or of more than eight
// digits. The frequency and the symbol rate are put into their ranges by the
// tab, as when their fields are left, once the LNB type has set the range.
StoredTuner normaliseStoredTuner(const StoredTuner &stored);

// The tune the Tuner tab makes from its stored settings and the dish's
// wiring, as it shows them after the start: the LNB type's oscillators and
// range (the stored fields for "Other"), the frequency and symbol rate put
// into their ranges, the switch (DiSEqC 1.0, 1.1 or both), the tone burst and
// single cable. korvane starts from it, so both front ends tune alike.
TuneSettings tuneSettingsFromStored(const StoredTuner &tuner, const StoredWiring &wiring);

} // namespace korvane
