#include "tuner/transponder.h"

#include "tuner/tone.h"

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
  // As the gauges show it: a card reporting a byte above 100 would otherwise
  // put it into the grid's cells and the report.
  row.Level = gaugeValue(level);
  row.Quality = gaugeValue(quality);
}

} // namespace korvane
