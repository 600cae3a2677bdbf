#include "geometry/multifeed.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

TSatelliteEntry row(const char *degrees, const char *hemisphere, const char *azimuth, const char *elevation) {
  TSatelliteEntry r;
  r.cells[kHemisphereCell] = hemisphere;
  r.cells[kDegreesCell] = degrees;
  r.cells[kTenthsCell] = "0";
  r.cells[kAzimuthCell] = azimuth;
  r.cells[kElevationCell] = elevation;
  return r;
}

} // namespace

TEST(MultiFeed, OffsetsAndDrawingOfTheSecondConverter) {
  // Azimuth difference 6.13, elevation difference -0.31, focus 560.
  const auto result = multiFeed(row("75", "E", "143.22", "25.06"), row("13", "E", "137.09", "25.37"), 560, 60, '.');
  ASSERT_TRUE(result);
  EXPECT_EQ(result->hText, "59.8");
  EXPECT_EQ(result->vText, "-3.03");
  EXPECT_EQ(result->wholeH, 60);
  EXPECT_EQ(result->wholeV, -3);
  EXPECT_EQ(result->centreMark, (TConverterMark{{300, 230}, 30, 60}));
  EXPECT_EQ(result->centreLabel, "75.0E");
  EXPECT_EQ(result->centreLabelAt, (TPoint{302, 190}));
  EXPECT_EQ(result->feedMark, (TConverterMark{{240, 233}, 30, 60}));
  EXPECT_EQ(result->feedText, "13.0E Hor.: 60 mm Vert.: -3 mm");
  EXPECT_EQ(result->feedTextAt, (TPoint{242, 193}));

  const auto comma = multiFeed(row("75", "E", "143,22", "25,06"), row("13", "E", "137,09", "25,37"), 560, 60, ',');
  ASSERT_TRUE(comma);
  EXPECT_EQ(comma->hText, "59,8");
  EXPECT_EQ(comma->vText, "-3,03");
}

TEST(MultiFeed, SameSatelliteTwiceGivesNoOffset) {
  const TSatelliteEntry abs1 = row("75", "E", "137.09", "17.33");
  const auto result = multiFeed(abs1, abs1, 560, 60, '.');
  ASSERT_TRUE(result);
  EXPECT_EQ(result->hText, "0");
  EXPECT_EQ(result->vText, "0");
  EXPECT_EQ(result->feedMark, result->centreMark);
}

TEST(MultiFeed, ConverterSizeRoundsThenHalves) {
  const TSatelliteEntry r = row("75", "E", "1", "1");
  struct Case {
    long double field;
    int radius, arm;
  } cases[] = {{61, 30, 61}, {60.5L, 30, 60}, {1, 0, 1}, {-5, -2, -5}};
  for (const Case &c : cases) {
    const auto result = multiFeed(r, r, 560, c.field, '.');
    ASSERT_TRUE(result);
    EXPECT_EQ(result->feedMark.radius, c.radius) << static_cast<double>(c.field);
    EXPECT_EQ(result->feedMark.arm, c.arm);
  }
}

TEST(MultiFeed, NeedsBothSatellitesAndNumbers) {
  const SatelliteCatalogue catalogue;
  EXPECT_TRUE(multiFeed(catalogue, 41, 5, 560, 60, '.'));
  EXPECT_FALSE(multiFeed(catalogue, std::nullopt, 5, 560, 60, '.'));
  EXPECT_FALSE(multiFeed(catalogue, 41, std::nullopt, 560, 60, '.'));
  EXPECT_FALSE(multiFeed(catalogue, 41, 180, 560, 60, '.'));
  EXPECT_FALSE(multiFeed(catalogue, -1, 5, 560, 60, '.'));
  EXPECT_FALSE(multiFeed(row("75", "E", "", "1"), row("13", "E", "1", "1"), 560, 60, '.'));
}

TEST(MultiFeed, ClearDrawsTheDefaultConverterAndLabelsOnlyAChosenCentre) {
  const SatelliteCatalogue catalogue;
  const TMultiFeedClear withCentre = multiFeedClear(catalogue, 41);
  EXPECT_EQ(withCentre.mark, (TConverterMark{{300, 230}, 20, 40}));
  EXPECT_EQ(withCentre.label, "ABS 1 75.0 E");
  EXPECT_EQ(withCentre.labelAt, (TPoint{302, 232}));
  for (std::optional<int> none : {std::optional<int>(), std::optional<int>(180), std::optional<int>(-1)}) {
    const TMultiFeedClear clear = multiFeedClear(catalogue, none);
    EXPECT_EQ(clear.mark, withCentre.mark);
    EXPECT_FALSE(clear.label);
  }
}
