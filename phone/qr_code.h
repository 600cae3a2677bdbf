#pragma once
// A QR code of a short text (the page's address), as rows of dark and light
// modules, and the same as lines for a terminal.

#include <string>
#include <vector>

namespace korvane::phone {

// Rows of modules, true for dark, without the quiet zone; empty when the
// text cannot be encoded.
std::vector<std::vector<bool>> qrModules(const std::string &text);

// The code as lines of half-block characters (two rows of modules a line),
// light on dark as a terminal shows them best, with its quiet zone of four
// modules round it.
std::vector<std::string> qrTerminalLines(const std::vector<std::vector<bool>> &modules);

} // namespace korvane::phone
