/*
 * Checks multiFeed, which turns a centre satellite and a feed satellite into the offsets of a
 * second converter from the focal length. It also checks that the converter is placed on the focal
 * length: horizontal and vertical text written with the chosen decimal separator, whole
 * millimetres, and a straight-line distance. A second overload takes the catalogue and two
 * optional row ids, and yields nothing unless both name rows.
 */
#include "geometry/multifeed.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Only the two angles are set, since these are all the offset formula reads from an entry.
SatelliteEntry row(long double azimuth, long double elevation) {
  SatelliteEntry r;
  r.angles.azimuth = azimuth;
  r.angles.elevation = elevation;
  return r;
}

} // namespace

// h = sin(centre azimuth - feed azimuth) x focus, v the same with the
// elevations; shown to hundredths, and to whole mm for the picture.
TEST(MultiFeed, OffsetsOfTheSecondConverter) {
  struct Case {
    const char *what;
    SatelliteEntry centre, feed;
    long double focus;
    char separator;
    const char *hText, *vText;
    long wholeH, wholeV, distance;
  } cases[] = {
      // 560 sin(6.13) = 59.80, 560 sin(-0.31) = -3.03; sqrt(60^2 + 3^2) = 60.07.
      {"near", row(143.22L, 25.06L), row(137.09L, 25.37L), 560, '.', "59.8", "-3.03", 60, -3, 60},
      {"comma", row(143.22L, 25.06L), row(137.09L, 25.37L), 560, ',', "59,8", "-3,03", 60, -3, 60},
      {"same satellite", row(137.09L, 17.33L), row(137.09L, 17.33L), 560, '.', "0", "0", 0, 0, 0},
      // 284 sin(90) = 284.
      {"90 degrees apart", row(180, 30), row(90, 30), 284, '.', "284", "0", 284, 0, 284},
      // 400 sin(30) = 200 both ways: sqrt(80000) = 282.84.
      {"diagonal", row(180, 30), row(150, 0), 400, '.', "200", "200", 200, 200, 283},
  };
  // Each expectation streams the case label, so a failure names the row of the table it came from.
  for (const Case &c : cases) {
    const MultiFeedResult r = multiFeed(c.centre, c.feed, c.focus, c.separator);
    EXPECT_EQ(r.hText, c.hText) << c.what;
    EXPECT_EQ(r.vText, c.vText) << c.what;
    EXPECT_EQ(r.wholeH, c.wholeH) << c.what;
    EXPECT_EQ(r.wholeV, c.wholeV) << c.what;
    EXPECT_EQ(r.distanceMm, c.distance) << c.what;
  }
}

// Row 41 is 75.0 E and row 5 is 13.0 E in the catalogue; 180 lies past its last row.
TEST(MultiFeed, NeedsBothSatellites) {
  const SatelliteCatalogue catalogue;
  EXPECT_TRUE(multiFeed(catalogue, 41, 5, 560, '.'));
  EXPECT_FALSE(multiFeed(catalogue, std::nullopt, 5, 560, '.'));
  EXPECT_FALSE(multiFeed(catalogue, 41, std::nullopt, 560, '.'));
  EXPECT_FALSE(multiFeed(catalogue, 41, 180, 560, '.'));
  EXPECT_FALSE(multiFeed(catalogue, -1, 5, 560, '.'));
}
