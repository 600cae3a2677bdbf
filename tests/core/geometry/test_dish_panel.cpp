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

TEST(DishPanel, OffsetAngleFromWidthAndHeight) {
  struct Case {
    long double width, height;
    const char *offset;
  } cases[] = {
      {600, 650, "67.38 o"},    // narrower than high: asin(W / H)
      {650, 650, "67.42 o"},    // k = 1.083
      {1200, 1000, "63.64 o"},  // k = 1.116
      {599, 500, "67.81 o"},    // k = 1.08
      {900, 900, "65.38 o"},    // k = 1.1
      {599.5L, 500, "67.42 o"}, // the field rounds to 600
  };
  for (const Case &c : cases) {
    const auto dish = offsetDish(c.width, c.height, 25.37L);
    ASSERT_TRUE(dish);
    EXPECT_EQ(offsetDishTexts(*dish, '.').offset, c.offset) << static_cast<double>(c.width);
  }
}

TEST(DishPanel, TiltPlumbMeasureAndOffsetPicture) {
  const auto below = offsetDish(600, 650, 25.37L);
  ASSERT_TRUE(below);
  const TOffsetDishTexts texts = offsetDishTexts(*below, ',');
  EXPECT_EQ(texts.offset, "67,38 o");
  EXPECT_EQ(texts.tilt, "-42,01 o");
  EXPECT_EQ(texts.plumb, "-435 mm");
  const TPanelPicture minus = offsetPicture(*below);
  EXPECT_EQ(minus.file, "ugolminus.bmp");
  EXPECT_EQ(minus.text, "435 mm");
  EXPECT_EQ(minus.x, 56);
  EXPECT_EQ(minus.y, 173);

  const auto above = offsetDish(600, 650, 80);
  ASSERT_TRUE(above);
  EXPECT_EQ(above->plumbWholeMm, 142);
  const TPanelPicture plus = offsetPicture(*above);
  EXPECT_EQ(plus.file, "ugolplus.bmp");
  EXPECT_EQ(plus.text, "142 mm");
  EXPECT_EQ(plus.x, 53);
  EXPECT_EQ(plus.y, 8);
}

TEST(DishPanel, NoOffsetForSizesThatAreNotPositive) {
  const long double sizes[][2] = {{0, 0}, {0, 650}, {600, 0}, {-600, 650}, {600, -650}, {0.4L, 650}};
  for (const auto &s : sizes)
    EXPECT_FALSE(offsetDish(s[0], s[1], 25.37L)) << static_cast<double>(s[0]) << " " << static_cast<double>(s[1]);
}

TEST(DishPanel, ConverterPictureShowsPlusOnlyAboveZero) {
  struct Case {
    const char *cell;
    char separator;
    const char *file;
    int x;
  } cases[] = {{"21.91", '.', "tarelplus.bmp", 25},
               {"0,5", ',', "tarelplus.bmp", 25},
               {"0", '.', "tarelminus.bmp", 100},
               {"-0.74", '.', "tarelminus.bmp", 100},
               {"0.01", '.', "tarelplus.bmp", 25}};
  for (const Case &c : cases) {
    const TPanelPicture p = converterPicture(c.cell, c.separator);
    EXPECT_EQ(p.file, c.file) << c.cell;
    EXPECT_EQ(p.text, std::string(c.cell) + " o");
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, 187);
  }
}

TEST(DishPanel, CompassEndpointsFaceSouth) {
  struct Case {
    long double azimuth;
    TPoint centre;
    long double factor;
    TPoint end;
  } cases[] = {
      {0, kCompassCentre, kCompassLengthFactor, {100, 215}},   // north down
      {90, kCompassCentre, kCompassLengthFactor, {-15, 100}},  // east left
      {180, kCompassCentre, kCompassLengthFactor, {100, -15}}, // south up
      {270, kCompassCentre, kCompassLengthFactor, {215, 100}}, // west right
      {0, kSunShadowCentre, kSunShadowLengthFactor, {200, 372}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(compassEndpoint(c.azimuth, c.centre, c.factor), c.end) << static_cast<double>(c.azimuth);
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

TEST(DishPanel, SunShadowLegendNamesTimeAndSatellite) {
  TSatelliteEntry abs1;
  abs1.name = "ABS 1";
  abs1.cells[kHemisphereCell] = "E";
  abs1.cells[kDegreesCell] = "75";
  abs1.cells[kTenthsCell] = "0";
  EXPECT_EQ(sunShadowLegend(abs1, "12:43:30"), " Тень солнца в 12:43:30 для ABS 1 75.0E");
}
