#include "tuner/transponder.h"

namespace korvane {

void SelectTransponderRow(const TTransponder &row, TuneSettings &settings) {
  settings.freqText = setSpinField(row.FreqMHz, settings.freqRange);
  settings.symbolRateText = setSpinField(row.SymbolRateKs, settings.symbolRateRange);
  if (row.Polarization == "V" || row.Polarization == "R")
    settings.polarizationIndex = 0;
  else if (row.Polarization == "H" || row.Polarization == "L")
    settings.polarizationIndex = 1;
}

void ReadStatusIntoRow(TTransponder &row, uint8_t level, uint8_t quality) {
  row.Level = level;
  row.Quality = quality;
}

} // namespace korvane
