/*
 * Implements the LNB type list and what a type choice does to the Tuner tab's fields. findLNBType
 * looks a name up by exact match in the table, and applyLNBType copies that row's oscillators and
 * band into the fields. fieldsForChosenLnbType adds the "Other" step: it resets the texts and
 * recomputes the range before applyLNBType. frequencyRangeForOscillators turns the typed texts
 * into a band through oscillatorBand.
 */
#include "tuner/lnb.h"

#include "common/settings_table.h"
#include "tuner/integer_text.h"

namespace korvane {

// The stored defaults of the oscillator fields are those of the Ku-band LNB.
static_assert(settingDefault("lof1") == kKuLowOscillatorKhz);
// The build fails if the stored defaults stop matching the table's first row.
static_assert(settingDefault("lof2") == kKuHighOscillatorKhz);
static_assert(settingDefault("switch") == kKuBandSwitchKhz);

const Lnb *findLNBType(const std::string &name) {
  for (const Lnb &row : LNBTypes)
    if (name == row.TypeName)
      return &row;
  return nullptr;
}

// The fixed count of four takes the table's three rows by index.
std::array<std::string, 4> lnbTypeEntries() {
  return {LNBTypes[0].TypeName, LNBTypes[1].TypeName, LNBTypes[2].TypeName, kOtherLNBType};
}

LNBFields applyLNBType(const std::string &name, LNBFields fields) {
  const Lnb *row = findLNBType(name);
  // An unknown name (including "Other") enables and shows every field but keeps the texts and the
  // range.
  if (!row) {
    fields.lof1Enabled = fields.lof2Enabled = fields.switchEnabled = true;
    fields.lof2Shown = fields.switchShown = true;
    return fields;
  }
  fields.lof1Enabled = false;
  // Chosen by name: Ku-Band is the only row with a second oscillator and a switch.
  if (name == "Ku-Band") {
    fields.lof2Enabled = fields.switchEnabled = false;
    fields.lof2Shown = fields.switchShown = true;
    fields.lof1KhzText = std::to_string(row->lof1Khz);
    fields.lof2KhzText = std::to_string(row->lof2Khz);
    fields.switchKhzText = std::to_string(row->switchKhz);
  } else {
    // A single oscillator, shown in Lof1; the other two fields are hidden.
    fields.lof2Shown = fields.switchShown = false;
    fields.lof1KhzText = std::to_string(row->lof1Khz);
  }
  // Integer division to MHz; Ku-Band gives 10700 to 12750.
  fields.freqRange = SpinRange{row->minFrequencyKhz / 1000, row->maxFrequencyKhz / 1000};
  return fields;
}

LNBFields fieldsForChosenLnbType(const std::string &name, LNBFields fields) {
  if (name == kOtherLNBType) {
    fields.lof1KhzText = std::to_string(kKuLowOscillatorKhz);
    fields.lof2KhzText = std::to_string(kKuHighOscillatorKhz);
    fields.switchKhzText = std::to_string(kKuBandSwitchKhz);
    // With the Ku texts just set, this yields 9750000 + 950000 and 10600000 + 2150000 kHz, that is
    // 10700 to 12750 MHz. The following applyLNBType call leaves that range in place.
    if (auto range = frequencyRangeForOscillators(name, fields.lof1KhzText, fields.lof2KhzText, fields.freqRange))
      fields.freqRange = *range;
  }
  return applyLNBType(name, fields);
}

Result<SpinRange> frequencyRangeForOscillators(const std::string &lnbType, const std::string &lof1KhzText,
                                               const std::string &lof2KhzText, SpinRange current) {
  if (lnbType != kOtherLNBType)
    return Result<SpinRange>::ok(current);
  auto a = readInteger(lof1KhzText);
  if (!a)
    return Result<SpinRange>::fail(a.error);
  auto b = readInteger(lof2KhzText);
  if (!b)
    return Result<SpinRange>::fail(b.error);
  return Result<SpinRange>::ok(oscillatorBand(*a, *b));
}

SpinRange oscillatorBand(int64_t lof1Khz, int64_t lof2Khz) {
  // 64-bit sums: an oscillator typed near the 32-bit limit must not wrap.
  const int64_t lo = (lof1Khz > 0 ? lof1Khz : lof2Khz) + 950000;
  // A zero oscillator is replaced by the other; 10750000 and 0 give 11700 to 12900 MHz.
  const int64_t hi = (lof2Khz > 0 ? lof2Khz : lof1Khz) + 2150000;
  return SpinRange{static_cast<int32_t>(lo / 1000), static_cast<int32_t>(hi / 1000)};
}

bool lnbFieldAcceptsKey(char key) { return (key >= '0' && key <= '9') || key == 8 || key == 13; }

std::string lnbBandText(const std::string &lnbType, SpinRange bandMhz) {
  return "the " + lnbType + " LNB's band (" + std::to_string(bandMhz.min) + "-" + std::to_string(bandMhz.max) + " MHz)";
}

} // namespace korvane
