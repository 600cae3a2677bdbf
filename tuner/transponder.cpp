#include "tuner/transponder.h"

#include "tuner/tone.h"

#include <string_view>

namespace korvane {
namespace {

// The code rates of DVB-S (EN 300 421) and DVB-S2 (EN 302 307) as the chart
// import codes them: the first and the third character of "3/4".
struct FecCode {
  std::string_view imported;
  std::string_view shown;
};
constexpr FecCode kFecCodes[] = {{"14", "1/4"}, {"13", "1/3"}, {"25", "2/5"}, {"12", "1/2"},
                                 {"35", "3/5"}, {"23", "2/3"}, {"34", "3/4"}, {"45", "4/5"},
                                 {"56", "5/6"}, {"78", "7/8"}, {"89", "8/9"}, {"91", "9/10"}};
constexpr std::string_view kS2Suffix = ",S2";

} // namespace

void selectTransponderRow(const Transponder &row, TuneSettings &settings) {
  settings.frequencyMhzText = setSpinField(row.frequencyMhz, settings.freqRange);
  settings.symbolRateKspsText = setSpinField(row.symbolRateKsps, settings.symbolRateRange);
  if (row.Polarization == "V" || row.Polarization == "R")
    settings.polarizationIndex = 0;
  else if (row.Polarization == "H" || row.Polarization == "L")
    settings.polarizationIndex = 1;
}

void readStatusIntoRow(Transponder &row, uint8_t level, uint8_t quality) {
  // As the gauges show it: a card reporting a byte above 100 would otherwise
  // put it into the grid's cells and the report.
  row.Level = gaugeValue(level);
  row.Quality = gaugeValue(quality);
}

std::string fecDisplayText(const std::string &fecText) {
  std::string_view code = fecText;
  const bool s2 = code.size() > kS2Suffix.size() && code.ends_with(kS2Suffix);
  if (s2)
    code.remove_suffix(kS2Suffix.size());
  for (const FecCode &known : kFecCodes)
    if (code == known.imported)
      return std::string(known.shown) + (s2 ? " S2" : "");
  return fecText;
}

} // namespace korvane
