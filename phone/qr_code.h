#pragma once
// A QR code of a short text (the page's address), as rows of dark and light
// modules, and the same as lines for a terminal.

#include <string>
#include <vector>

namespace korvane::phone {

// Rows of modules, true for dark, without the quiet zone; empty when the
// text cannot be encoded.
std::vector<std::vector<bool>> qrModules(const std::string &text);

// How the terminal lines colour the code.
enum class QrColours {
  // The terminal's own colours: a light module is drawn, a dark one left as
  // the background, so the code reads on a dark background only. No escape
  // sequences, for output that is not a terminal.
  Plain,
  // Both colours set with ANSI escapes, black modules on white, whatever
  // the terminal's own colours: the code reads on light and dark ones.
  BlackOnWhite,
};

// The code as lines of half-block characters (two rows of modules a line)
// with its quiet zone of four light modules round it.
std::vector<std::string> qrTerminalLines(const std::vector<std::vector<bool>> &modules, QrColours colours);

} // namespace korvane::phone
