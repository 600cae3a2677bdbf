#pragma once
// The transponders of a satellite-chart page: each transponder starts at a
// line with the frequency marker; its symbol rate and code rate are five lines
// further on, and the line four further on says whether it is DVB-S2.

#include "tuner/transponder.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The marker of a frequency line, followed by e.g. "11727 V</b><br>tp".
inline constexpr const char *kFrequencyMarker = "align=\"center\"><font face=\"Verdana\" size=2><b>";
// The marker of a symbol-rate line, followed by e.g. "27500-3/4".
inline constexpr const char *kSymbolRateMarker = "colspan=2><font face=\"Verdana\" size=1>";

// The rows of a chart page, in page order, level and quality 0, and the
// number of transponders left out past the most a transponder file holds.
struct ChartPageRows {
  std::vector<Transponder> rows; // at most kMaxTransponderRows
  size_t dropped = 0;
};

// The rows of a chart page (lines ending at CR, LF or CR LF). A frequency or
// symbol rate that is not a decimal integer leaves its cell at 0. Lines beyond
// the end of the page count as lines without a marker; a transponder without
// its symbol-rate line keeps symbol rate 0 and an empty FEC text. The page is
// read in one pass, and only the rows kept are held.
ChartPageRows readChartPage(std::string_view page);

// The rows of readChartPage alone.
std::vector<Transponder> importTransponderPage(const std::string &page);

// "The page lists N transponders; a transponder file holds at most 65536: the
// first 65536 were kept and M left out." for an import that dropped rows.
std::string droppedRowsMessage(const ChartPageRows &page);

} // namespace korvane
