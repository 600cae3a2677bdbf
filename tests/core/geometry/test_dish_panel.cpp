#include "common/numbers.h"
#include "geometry/dish_panel.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(DishPanel, RatioTableByWidth) {
  struct Case {
    long width;
    long double ratio;
  } cases[] = {{599, 1.08L}, {600, 1.083L}, {899, 1.083L}, {900, 1.1L}, {1199, 1.1L}, {1200, 1.116L}};
  for (const Case &c : cases)
    EXPECT_EQ(dishRatio(c.width), c.ratio) << c.width;
}

// The offset angle lies between the beam and the normal of the rim's plane;
// seen along the beam the oval rim is a circle W across, so cos(offset) =
// W / H (satsig.net, "Finding satellite dish offset angle": 1.2 m across
// 1.3 m high gives acos(0.923) = 22.6 degrees). Worked with a calculator:
TEST(DishPanel, OffsetAngleFromWidthAndHeight) {
  struct Case {
    long double width, height;
    const char *offset;
  } cases[] = {
      {600, 650, "22.62°"},    // acos(600/650 = 0.923077) = 22.6199; sold as a 22.6 degree offset dish
      {1200, 1300, "22.62°"},  // satsig.net's worked example, the same oval
      {500, 1000, "60°"},      // acos(0.5) = 60
      {650, 650, "22.58°"},    // not narrower than high: k = 1.083, acos(1/1.083 = 0.923361) = 22.5775
      {1200, 1000, "26.36°"},  // k = 1.116, acos(0.896057) = 26.3554
      {599, 500, "22.19°"},    // k = 1.08, acos(0.925926) = 22.1916
      {900, 900, "24.62°"},    // k = 1.1, acos(0.909091) = 24.6200
      {599.5L, 500, "22.58°"}, // the field rounds to 600: k = 1.083
  };
  for (const Case &c : cases) {
    const auto dish = offsetDish(c.width, c.height, 25.37L);
    ASSERT_TRUE(dish);
    EXPECT_EQ(offsetDishTexts(*dish, '.').offset, c.offset) << static_cast<double>(c.width);
  }
}

TEST(DishPanel, NoOffsetForSizesThatAreNotPositive) {
  const long double sizes[][2] = {{0, 0}, {0, 650}, {600, 0}, {-600, 650}, {600, -650}, {0.4L, 650}};
  for (const auto &s : sizes)
    EXPECT_FALSE(offsetDish(s[0], s[1], 25.37L)) << static_cast<double>(s[0]) << " " << static_cast<double>(s[1]);
}

TEST(DishPanel, SatSunDifferenceStaysInOneTurn) {
  struct Case {
    long double sun, satellite, difference;
  } cases[] = {
      {100.00L, 181.35L, 278.65L},
      {181.35L, 181.35L, 0},
      {181.35L + 1e-13L, 181.35L, 0},
      {358.78L, -19.56L, 18.34L}, // a southern site's negative azimuth
      {10, 350, 20},
      {181.354L, 181.35L, 0}, // the sun's azimuth counts in hundredths
  };
  for (const Case &c : cases)
    EXPECT_EQ(satSunDifference(c.sun, c.satellite), roundHundredths(c.difference)) << static_cast<double>(c.sun);
}
