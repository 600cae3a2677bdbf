#include "phone/qr_code.h"

#include <qrencode.h>

namespace korvane::phone {

std::vector<std::vector<bool>> qrModules(const std::string &text) {
  QRcode *code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (code == nullptr)
    return {};
  std::vector<std::vector<bool>> rows(code->width, std::vector<bool>(code->width));
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      rows[y][x] = (code->data[y * code->width + x] & 1) != 0;
  QRcode_free(code);
  return rows;
}

std::vector<std::string> qrTerminalLines(const std::vector<std::vector<bool>> &modules, QrColours colours) {
  constexpr int kQuiet = 4;
  const int size = static_cast<int>(modules.size());
  const auto dark = [&](int y, int x) {
    y -= kQuiet;
    x -= kQuiet;
    return y >= 0 && x >= 0 && y < size && x < size && modules[y][x];
  };
  // The half blocks are drawn in the foreground colour, the rest of a cell
  // is the background; the upper half block stands for the upper of the two
  // rows. Plain draws the light modules (the terminal's foreground is light
  // on the usual dark terminal); black on white draws the dark ones in black
  // on a white background, the quiet zone included, and ends each line with
  // the terminal's own colours again.
  const bool coloured = colours == QrColours::BlackOnWhite;
  const auto drawn = [&](int y, int x) { return y < size + 2 * kQuiet && dark(y, x) == coloured; };
  std::vector<std::string> lines;
  const int total = size + 2 * kQuiet;
  for (int y = 0; y < total; y += 2) {
    std::string line = coloured ? "\x1b[30;47m" : "";
    for (int x = 0; x < total; ++x) {
      const bool upper = drawn(y, x);
      const bool lower = drawn(y + 1, x);
      line += upper && lower ? "\u2588" : upper ? "\u2580" : lower ? "\u2584" : " ";
    }
    if (coloured)
      line += "\x1b[0m";
    lines.push_back(line);
  }
  return lines;
}

} // namespace korvane::phone
