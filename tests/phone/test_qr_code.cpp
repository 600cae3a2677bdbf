// The QR code of the page's address, drawn in the dialog and the terminal.

#include "phone/qr_code.h"

#include <gtest/gtest.h>

using namespace korvane::phone;

namespace {

// A finder pattern (ISO/IEC 18004, 6.3.3): a 7 x 7 dark ring, a light ring
// and a dark 3 x 3 centre, its top left corner at (x, y).
bool finderAt(const std::vector<std::vector<bool>> &m, int x, int y) {
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) {
      const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
      const bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      if (m[y + r][x + c] != (ring || centre))
        return false;
    }
  return true;
}

} // namespace

TEST(PhoneQrCode, TheSmallestVersionThatHoldsTheTextAtLevelM) {
  // Lower-case letters go in byte mode only. At level M version 4 holds 62
  // bytes and version 5 84 (ISO/IEC 18004, table 7); a side is 17 + 4 x
  // version modules: 33 and 37.
  EXPECT_EQ(qrModules(std::string(62, 'a')).size(), 33u);
  EXPECT_EQ(qrModules(std::string(63, 'a')).size(), 37u);
  // The page's address with its token fits in version 5 or less.
  const auto url = qrModules("http://192.168.100.200:65535/?token=0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(url.empty());
  EXPECT_LE(url.size(), 37u);
}

TEST(PhoneQrCode, FinderPatternsAndTheTerminalLines) {
  const auto m = qrModules(std::string(63, 'a'));
  ASSERT_EQ(m.size(), 37u);
  EXPECT_TRUE(finderAt(m, 0, 0));
  EXPECT_TRUE(finderAt(m, 30, 0));
  EXPECT_TRUE(finderAt(m, 0, 30));
  EXPECT_FALSE(finderAt(m, 30, 30)); // the fourth corner has none: the code's orientation

  // In the terminal: two rows of modules a line, with the quiet zone of four
  // modules all round drawn light (full blocks).
  const auto lines = qrTerminalLines(m, QrColours::Plain);
  ASSERT_EQ(lines.size(), 23u); // (37 + 8) / 2, rounded up
  const std::string full = "\u2588";
  std::string quiet;
  for (int i = 0; i < 45; ++i)
    quiet += full;
  EXPECT_EQ(lines[0], quiet);
  EXPECT_EQ(lines[1], quiet);
  // The third line holds the code's first two rows: the zone light, then
  // the finder's dark top edge over its dark left side (the background).
  EXPECT_EQ(lines[2].substr(0, 4 * full.size()), full + full + full + full);
  EXPECT_EQ(lines[2].substr(4 * full.size(), 1), " ");
  // The last line holds the zone's last row over nothing: upper halves.
  EXPECT_EQ(lines[22].substr(0, 3), "\u2580");
}

TEST(PhoneQrCode, ATextTooLongForAnyCodeGivesNone) {
  EXPECT_TRUE(qrModules(std::string(8000, 'a')).empty()); // beyond version 40's 2331 bytes at level M
}
