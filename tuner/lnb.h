#pragma once
// LNB types and the LNB fields of the Tuner tab: the table of known
// converters, how a type choice rewrites the three oscillator fields and the
// frequency range, and the key filter of those fields.

#include "common/result.h"
#include "tuner/spin_field.h"

#include <array>
#include <cstdint>
#include <string>

namespace korvane {

// One LNB type; all frequencies in kHz.
struct Lnb {
  const char *TypeName;
  int32_t lof1Khz;         // low-band oscillator, 0 = none
  int32_t lof2Khz;         // high-band oscillator, 0 = none
  int32_t switchKhz;       // at or above it the high band is used; 0 = single band
  int32_t minFrequencyKhz; // lowest frequency offered
  int32_t maxFrequencyKhz; // highest frequency offered
};

inline constexpr std::array<Lnb, 3> LNBTypes{{
    {.TypeName = "Ku-Band",
     .lof1Khz = 9750000,
     .lof2Khz = 10600000,
     .switchKhz = 11700000,
     .minFrequencyKhz = 10700000,
     .maxFrequencyKhz = 12750000},
    // One 10750 MHz oscillator over the whole band of circularly polarised
    // broadcasts, 11700 to 12750 MHz: no band switch, no 22 kHz tone.
    {.TypeName = "Circular",
     .lof1Khz = 10750000,
     .lof2Khz = 0,
     .switchKhz = 0,
     .minFrequencyKhz = 11700000,
     .maxFrequencyKhz = 12750000},
    {.TypeName = "C-Band",
     .lof1Khz = 5150000,
     .lof2Khz = 0,
     .switchKhz = 0,
     .minFrequencyKhz = 3000000,
     .maxFrequencyKhz = 4200000},
}};

// The oscillators of the Ku-band universal LNB, the default of the LNB fields
// and of "Other", in kHz: taken from the table, the one place they are written.
inline constexpr int32_t kKuLowOscillatorKhz = LNBTypes[0].lof1Khz;
inline constexpr int32_t kKuHighOscillatorKhz = LNBTypes[0].lof2Khz;
inline constexpr int32_t kKuBandSwitchKhz = LNBTypes[0].switchKhz;

// The fourth entry of the type list, with no row: the typed values are used.
inline constexpr const char *kOtherLNBType = "Other";

// The row whose TypeName is exactly `name`; null for "Other" or any other text.
const Lnb *findLNBType(const std::string &name);

// The entries of the type list, in order: the table's names, then "Other".
std::array<std::string, 4> lnbTypeEntries();

// The LNB fields and the frequency range, as the Tuner tab shows them.
struct LNBFields {
  std::string lof1KhzText = std::to_string(kKuLowOscillatorKhz);
  std::string lof2KhzText = std::to_string(kKuHighOscillatorKhz);
  std::string switchKhzText = std::to_string(kKuBandSwitchKhz);
  bool lof1Enabled = true;
  bool lof2Enabled = true;
  bool switchEnabled = true;
  bool lof2Shown = true;   // Lof2 and its label
  bool switchShown = true; // Switch and its label
  SpinRange freqRange = kFreqDesignRange;
};

// The fields after `name` was applied: the known types fill and disable the
// fields and set the frequency range from the row; any other text enables
// them all and changes nothing else.
LNBFields applyLNBType(const std::string &name, LNBFields fields);

// The user picked `name` in the type list. "Other" first resets the three
// texts to the Ku-Band values, which (as a text change of Lof1 and Lof2 does)
// sets the frequency range by frequencyRangeForOscillators; then ApplyLNBType.
LNBFields fieldsForChosenLnbType(const std::string &name, LNBFields fields);

// The frequency range a text change of Lof1 or Lof2 sets: with type "Other",
// the range that the receiver's 950 to 2150 MHz input covers above the
// oscillators, in MHz. Any other type leaves `current` as it is. A text in
// Lof1 or Lof2 that is not an integer fails with the conversion message (the
// range then stays).
Result<SpinRange> frequencyRangeForOscillators(const std::string &lnbType, const std::string &lof1KhzText,
                                               const std::string &lof2KhzText, SpinRange current);

// The band the receiver's 950 to 2150 MHz input covers above the
// oscillators (Lof1 the low one; an oscillator of 0 takes the other's place),
// in MHz.
SpinRange oscillatorBand(int64_t lof1Khz, int64_t lof2Khz);

// "the Circular LNB's band (11700-12750 MHz)": how a refusal names the band
// of the chosen LNB.
std::string lnbBandText(const std::string &lnbType, SpinRange bandMhz);

// The key filter of Lof1, Lof2 and Switch: digits, backspace (8) and carriage
// return (13) pass; any other key is dropped (and the window beeps).
bool lnbFieldAcceptsKey(char key);

} // namespace korvane
