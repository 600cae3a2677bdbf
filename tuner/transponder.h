#pragma once
// One row of the transponder grid and the row operations that touch only data.

#include "tuner/tune.h"

#include <cstdint>
#include <string>

namespace korvane {

struct Transponder {
  int32_t frequencyMhz = 0;   // "Freq"
  int32_t symbolRateKsps = 0; // "Symbol", ksymbols/s
  std::string Polarization;   // "V", "H", "R", "L" or any other text, kept as it is
  int32_t Level = 0;          // last measured, 0 until measured
  int32_t Quality = 0;
  std::string FecText; // "34", "34,S2", "auto", ...
  bool operator==(const Transponder &) const = default;
};

// A row clicked: its frequency and symbol rate go into the two spin fields
// (clamped into their current ranges, so a row outside the LNB type's range is
// taken at the nearest end), and "V" or "R" selects vertical, "H" or "L"
// horizontal; any other polarization leaves the choice as it is.
void selectTransponderRow(const Transponder &row, TuneSettings &settings);

// The measured status stored in the row as the gauges show it: 0 to 100, a
// byte above 100 as 100.
void readStatusIntoRow(Transponder &row, uint8_t level, uint8_t quality);

// The FEC text as the grid shows it: the code rate of an imported text with
// its stroke back ("34" as "3/4", "91", which the import makes of 9/10, as
// "9/10") and a DVB-S2 carrier's ",S2" as " S2" ("23,S2" as "2/3 S2"). A
// text that names no code rate of DVB-S or DVB-S2 ("auto", "") is shown as it
// stands. The row and its file keep the imported text.
std::string fecDisplayText(const std::string &fecText);

} // namespace korvane
