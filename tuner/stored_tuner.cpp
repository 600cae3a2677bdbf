/*
 * Turns the stored numbers into the tab's TuneSettings. Both records are normalised first. The LNB
 * type then sets the oscillators and the range, and the frequency and symbol rate are clamped the
 * way a left field is. The wiring record gives the switch mode, the tone burst and single cable.
 */
#include "tuner/stored_tuner.h"

#include <initializer_list>
#include <string>

namespace korvane {

StoredTuner normaliseStoredTuner(const StoredTuner &stored) {
  const StoredTuner defaults;
  StoredTuner t = stored;
  // A bad value falls back to the default, not to the nearest bound: a stored port of 7 becomes 1.
  const auto within = [](int &value, int low, int high, int fallback) {
    if (value < low || value > high)
      value = fallback;
  };
  within(t.lnbType, 0, 3, defaults.lnbType);
  within(t.port, 1, 4, defaults.port);
  // Member pointers let one range check serve every on/off field.
  for (auto member : {&StoredTuner::polarization, &StoredTuner::lnbPower, &StoredTuner::diseqc, &StoredTuner::sound,
                      &StoredTuner::soundSource})
    within(t.*member, 0, 1, defaults.*member);
  for (auto member : {&StoredTuner::lof1Khz, &StoredTuner::switchKhz, &StoredTuner::lof2Khz})
    within(t.*member, 0, kMaxLnbFieldKhz, defaults.*member);
  return t;
}

TuneSettings tuneSettingsFromStored(const StoredTuner &tuner, const StoredWiring &wiring) {
  // After normalising, lnbType lies in 0 to 3 and both kModes indices are 0 or 1.
  const StoredTuner t = normaliseStoredTuner(tuner);
  const StoredWiring w = normaliseStoredWiring(wiring);
  TuneSettings s;
  s.lnbType = lnbTypeEntries()[static_cast<std::size_t>(t.lnbType)];
  // The chosen type's fields start from a blank LNBFields; only "Other" takes the stored kHz
  // values.
  LNBFields lnb = fieldsForChosenLnbType(s.lnbType, LNBFields{});
  if (s.lnbType == kOtherLNBType) {
    lnb.lof1KhzText = std::to_string(t.lof1Khz);
    lnb.switchKhzText = std::to_string(t.switchKhz);
    lnb.lof2KhzText = std::to_string(t.lof2Khz);
    // The range follows the typed oscillators when one can be worked out from them; otherwise the
    // type's range stays.
    if (auto range = frequencyRangeForOscillators(s.lnbType, lnb.lof1KhzText, lnb.lof2KhzText, lnb.freqRange))
      lnb.freqRange = *range;
  }
  s.lof1KhzText = lnb.lof1KhzText;
  s.switchKhzText = lnb.switchKhzText;
  s.lof2KhzText = lnb.lof2KhzText;
  s.freqRange = lnb.freqRange;
  // The stored number goes through leaveSpinField(), so it is clamped into the range the LNB type
  // just set.
  s.frequencyMhzText = leaveSpinField(std::to_string(t.frequencyMhz), s.freqRange);
  s.symbolRateKspsText = leaveSpinField(std::to_string(t.symbolRateKsps), s.symbolRateRange);
  s.polarizationIndex = t.polarization;
  s.lnbPower = t.lnbPower != 0;
  static constexpr DiSEqCMode kModes[2][2] = {{DiSEqCMode::None, DiSEqCMode::Version11},
                                              {DiSEqCMode::Version10, DiSEqCMode::Cascaded}};
  // The row is the tab's DiSEqC 1.0 switch and the column is the wiring's 1.1 switch: 1 and 1
  // gives Cascaded, and 0 and 1 gives Version11.
  s.diseqc = kModes[t.diseqc != 0][w.diseqc11 != 0];
  s.lnbPort = t.port;
  s.uncommittedPort = w.uncommitted;
  s.burst = static_cast<ToneBurst>(w.burst);
  s.singleCable.standard = static_cast<SingleCable>(w.singleCable);
  s.singleCable.userBand = w.userBand;
  s.singleCable.userBandMhz = w.userBandMhz;
  s.singleCable.position = w.userBandPosition;
  // A pin of -1, which normalising keeps, leaves the single-cable pin at its default.
  if (w.userBandPin >= 0)
    s.singleCable.pin = w.userBandPin;
  return s;
}

} // namespace korvane
