#pragma once
#include <string>
#include <vector>

namespace korvane {

// The lines of a text; a line ends at CR, LF or CR LF. A last line without an
// end is a line; an end at the very end adds no empty line.
std::vector<std::string> splitLines(const std::string &text);

} // namespace korvane
