#include "app/views/dish_pictures.h"

#include <gtest/gtest.h>

using namespace korvane;

// L = E - offset, leaning back (looking up) when positive; X = H sin L.
TEST(DishPanel, TiltPlumbMeasureAndOffsetPicture) {
  struct Case {
    const char *what;
    long double width, height, elevation;
    const char *offset, *tilt, *plumb;
    const char *file, *text;
    int x, y;
  } cases[] = {
      // 25.37 - 22.6199 = 2.7501; 650 sin(2.7501) = 650 x 0.047980 = 31.19: the
      // face leans back 2.75 degrees, the bottom rim 31 mm in front of the plumb.
      {"36.0E from the default site", 600, 650, 25.37L, "22.62°", "2.75°", "31 mm", "ugolplus.bmp", "31 mm", 53, 8},
      // 10 - 22.6199 = -12.6199; 650 sin(-12.6199) = 650 x -0.218482 = -142.01.
      {"low satellite", 600, 650, 10, "22.62°", "-12.62°", "-142 mm", "ugolminus.bmp", "142 mm", 56, 173},
      // 80 - 22.6199 = 57.3801; 650 sin(57.3801) = 650 x 0.842266 = 547.47.
      {"high satellite", 600, 650, 80, "22.62°", "57.38°", "547 mm", "ugolplus.bmp", "547 mm", 53, 8},
      // 25.37 - acos(900/1000) = 25.37 - 25.8419 = -0.4719; 1000 sin(-0.4719) = -8.24.
      {"900 x 1000", 900, 1000, 25.37L, "25.84°", "-0.47°", "-8 mm", "ugolminus.bmp", "8 mm", 56, 173},
      // At E = offset the face stands vertical: no lean, no plumb gap, and the
      // picture of the upright face (the forward one, as for any L not above 0).
      {"vertical, offset 60", 500, 1000, 60, "60°", "0°", "0 mm", "ugolminus.bmp", "0 mm", 56, 173},
      // 22.62 - 22.6199 = 0.0001, shown as 0: the picture follows the label.
      {"vertical, offset 22.62", 600, 650, 22.62L, "22.62°", "0°", "0 mm", "ugolminus.bmp", "0 mm", 56, 173},
  };
  for (const Case &c : cases) {
    const auto dish = offsetDish(c.width, c.height, c.elevation);
    ASSERT_TRUE(dish) << c.what;
    const OffsetDishTexts texts = offsetDishTexts(*dish, '.');
    EXPECT_EQ(texts.offset, c.offset) << c.what;
    EXPECT_EQ(texts.tilt, c.tilt) << c.what;
    EXPECT_EQ(texts.plumb, c.plumb) << c.what;
    const PanelPicture picture = offsetPicture(*dish);
    EXPECT_EQ(picture.file, c.file) << c.what;
    EXPECT_EQ(picture.text, c.text) << c.what;
    EXPECT_EQ(picture.x, c.x) << c.what;
    EXPECT_EQ(picture.y, c.y) << c.what;
  }
  const auto comma = offsetDish(600, 650, 10);
  ASSERT_TRUE(comma);
  EXPECT_EQ(offsetDishTexts(*comma, ',').tilt, "-12,62°");
}

TEST(DishPanel, ConverterPictureShowsPlusOnlyAboveZero) {
  struct Case {
    long double rotation;
    const char *cell;
    const char *file;
    int x;
  } cases[] = {{21.91L, "21.91", "tarelplus.bmp", 25},
               {0.5L, "0,5", "tarelplus.bmp", 25},
               {0, "0", "tarelminus.bmp", 100},
               {-0.74L, "-0.74", "tarelminus.bmp", 100},
               {0.01L, "0.01", "tarelplus.bmp", 25}};
  for (const Case &c : cases) {
    const PanelPicture p = converterPicture(c.rotation, c.cell);
    EXPECT_EQ(p.file, c.file) << c.cell;
    EXPECT_EQ(p.text, std::string(c.cell) + "°");
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, 187);
  }
}

TEST(DishPanel, CompassEndpointsFaceSouth) {
  struct Case {
    long double azimuth;
    Point centre;
    long double factor;
    Point end;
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
