#pragma once
// The transponders of a satellite-chart page: each transponder starts at a
// line with the frequency marker; its symbol rate and code rate are five lines
// further on, and the line four further on says whether it is DVB-S2.

#include "tuner/transponder.h"

#include <string>
#include <vector>

namespace korvane {

// The marker of a frequency line, followed by e.g. "11727 V</b><br>tp".
inline constexpr const char *kFrequencyMarker = "align=\"center\"><font face=\"Verdana\" size=2><b>";
// The marker of a symbol-rate line, followed by e.g. "27500-3/4".
inline constexpr const char *kSymbolRateMarker = "colspan=2><font face=\"Verdana\" size=1>";

// The rows of a chart page (lines ending at CR, LF or CR LF), in page order, level and quality 0. A frequency or
// symbol rate that is not a decimal integer leaves its cell at 0. Lines beyond
// the end of the page count as lines without a marker; a transponder without
// its symbol-rate line keeps symbol rate 0 and an empty FEC text.
std::vector<TTransponder> importTransponderPage(const std::string &page);

} // namespace korvane
