#include "app/views/multifeed_picture.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

SatelliteEntry row(const char *degrees, const char *hemisphere, long double azimuth, long double elevation) {
  SatelliteEntry r;
  r.position = *OrbitalPosition::parse(std::string(degrees) + ".0" + hemisphere);
  r.angles.azimuth = azimuth;
  r.angles.elevation = elevation;
  return r;
}

} // namespace

TEST(MultiFeedPicture, OffsetsAndDrawingOfTheSecondConverter) {
  // Azimuth difference 6.13, elevation difference -0.31, focus 560.
  const auto result = multiFeedPicture(row("75", "E", 143.22L, 25.06L), row("13", "E", 137.09L, 25.37L), 560, 60, '.');
  EXPECT_EQ(result.hText, "59.8");
  EXPECT_EQ(result.vText, "-3.03");
  EXPECT_EQ(result.wholeH, 60);
  EXPECT_EQ(result.wholeV, -3);
  EXPECT_EQ(result.centreMark, (ConverterMark{{300, 230}, 30, 60}));
  EXPECT_EQ(result.centreLabel, "75.0E");
  EXPECT_EQ(result.centreLabelAt, (Point{302, 190}));
  EXPECT_EQ(result.feedMark, (ConverterMark{{240, 233}, 30, 60}));
  EXPECT_EQ(result.feedText, "13.0E Hor.: 60 mm Vert.: -3 mm");
  EXPECT_EQ(result.feedTextAt, (Point{242, 193}));

  const auto comma = multiFeedPicture(row("75", "E", 143.22L, 25.06L), row("13", "E", 137.09L, 25.37L), 560, 60, ',');
  EXPECT_EQ(comma.hText, "59,8");
  EXPECT_EQ(comma.vText, "-3,03");
}

TEST(MultiFeedPicture, SameSatelliteTwiceGivesNoOffset) {
  const SatelliteEntry abs1 = row("75", "E", 137.09L, 17.33L);
  const auto result = multiFeedPicture(abs1, abs1, 560, 60, '.');
  EXPECT_EQ(result.hText, "0");
  EXPECT_EQ(result.vText, "0");
  EXPECT_EQ(result.feedMark, result.centreMark);
}

TEST(MultiFeedPicture, ConverterSizeRoundsThenHalves) {
  const SatelliteEntry r = row("75", "E", 1L, 1L);
  struct Case {
    long double field;
    int radius, arm;
  } cases[] = {{61, 30, 61}, {60.5L, 30, 60}, {1, 0, 1}, {-5, -2, -5}};
  for (const Case &c : cases) {
    const auto result = multiFeedPicture(r, r, 560, c.field, '.');
    EXPECT_EQ(result.feedMark.radius, c.radius) << static_cast<double>(c.field);
    EXPECT_EQ(result.feedMark.arm, c.arm);
  }
}

TEST(MultiFeedPicture, NeedsBothSatellites) {
  const SatelliteCatalogue catalogue;
  EXPECT_TRUE(multiFeedPicture(catalogue, 41, 5, 560, 60, '.'));
  EXPECT_FALSE(multiFeedPicture(catalogue, std::nullopt, 5, 560, 60, '.'));
  EXPECT_FALSE(multiFeedPicture(catalogue, 41, std::nullopt, 560, 60, '.'));
  EXPECT_FALSE(multiFeedPicture(catalogue, 41, 180, 560, 60, '.'));
  EXPECT_FALSE(multiFeedPicture(catalogue, -1, 5, 560, 60, '.'));
}

TEST(MultiFeedPicture, ClearDrawsTheDefaultConverterAndLabelsOnlyAChosenCentre) {
  const SatelliteCatalogue catalogue;
  const MultiFeedClear withCentre = multiFeedClear(catalogue, 41);
  EXPECT_EQ(withCentre.mark, (ConverterMark{{300, 230}, 20, 40}));
  EXPECT_EQ(withCentre.label, "ABS 1 75.0 E");
  EXPECT_EQ(withCentre.labelAt, (Point{302, 232}));
  for (std::optional<int> none : {std::optional<int>(), std::optional<int>(180), std::optional<int>(-1)}) {
    const MultiFeedClear clear = multiFeedClear(catalogue, none);
    EXPECT_EQ(clear.mark, withCentre.mark);
    EXPECT_FALSE(clear.label);
  }
}

// The drawn dish's rim: an ellipse about (300, 200) with semi-axes 196 and
// 188. Worked by hand: on the line y = 230 (30 below the middle) the rim lies
// 196 sqrt(1 - (30/188)^2) = 193.49 to either side of x = 300; on x = 300 at
// y = 12 and 388. Towards (500, 430) the line (300, 230) + t (200, 200) meets
// it where 2.172967 t^2 + 0.339520 t - 0.974536 = 0, t = 0.596104: at
// (419.22, 349.22).
TEST(MultiFeedPicture, RimOfTheDrawnDish) {
  struct Case {
    Point place;
    bool on;
    Point rim;
  } cases[] = {
      {{16, 230}, false, {107, 230}}, // 284 mm to the left of the centre
      {{108, 230}, true, {107, 230}}, // 192: (192/196)^2 + (30/188)^2 = 0.985
      {{501, 230}, false, {493, 230}}, {{300, -10}, false, {300, 12}}, {{300, 400}, false, {300, 388}},
      {{500, 430}, false, {419, 349}}, {{300, 388}, true, {300, 388}}, // on the rim itself
  };
  for (const Case &c : cases) {
    EXPECT_EQ(onDish(c.place), c.on) << c.place.x << "," << c.place.y;
    EXPECT_EQ(rimPointTowards(c.place), c.rim) << c.place.x << "," << c.place.y;
  }
  EXPECT_EQ(rimPointTowards(kCentreConverter), kCentreConverter);
  // The largest converter's circle, drawn on the centre, reaches the lower
  // rim and no further.
  EXPECT_TRUE(onDish({kCentreConverter.x, kCentreConverter.y + kMaxConverterMm / 2}));
  EXPECT_FALSE(onDish({kCentreConverter.x, kCentreConverter.y + kMaxConverterMm / 2 + 1}));
}

// A feed 284 mm out (focus 284, 90 degrees of azimuth apart) lies off the
// dish: its converter is drawn on the rim, with its distance.
TEST(MultiFeedPicture, FeedOffTheDishIsDrawnOnTheRim) {
  const auto out = multiFeedPicture(row("75", "E", 180.00L, 30.00L), row("13", "E", 90.00L, 30.00L), 284, 60, '.');
  EXPECT_EQ(out.wholeH, 284);
  EXPECT_TRUE(out.offDish);
  EXPECT_EQ(out.distanceMm, 284);
  EXPECT_EQ(out.feedMark, (ConverterMark{{107, 230}, 30, 60}));
  EXPECT_EQ(out.feedTextAt, (Point{109, 190}));
  EXPECT_EQ(out.feedText, "13.0E Hor.: 284 mm Vert.: 0 mm");

  // 200 and 200 mm, up and to the left: sqrt(80000) = 282.84 mm out. The
  // line (300, 230) + t (-200, -200) meets the rim where 2.172967 t^2 -
  // 0.339520 t - 0.974536 = 0, t = 0.752353: at (149.53, 79.53).
  const auto diagonal = multiFeedPicture(row("75", "E", 180.00L, 30.00L), row("13", "E", 150.00L, 0.00L), 400, 60, '.');
  EXPECT_EQ(diagonal.wholeH, 200);
  EXPECT_EQ(diagonal.wholeV, 200);
  EXPECT_TRUE(diagonal.offDish);
  EXPECT_EQ(diagonal.distanceMm, 283);
  EXPECT_EQ(diagonal.feedMark.centre, (Point{150, 80}));

  const auto near = multiFeedPicture(row("75", "E", 143.22L, 25.06L), row("13", "E", 137.09L, 25.37L), 560, 60, '.');
  EXPECT_FALSE(near.offDish);
  EXPECT_EQ(near.distanceMm, 60); // sqrt(60^2 + 3^2) = 60.07
}

TEST(LabelPlace, WantedPlaceOrTheNearestFreeOne) {
  const std::vector<Rect> none;
  // Free: where it is wanted; off the picture: moved inside, one pixel clear
  // of the right edge.
  EXPECT_EQ(placeLabel({10, 20}, 100, 15, 600, 400, none), (Rect{10, 20, 100, 15}));
  EXPECT_EQ(placeLabel({590, 395}, 100, 15, 600, 400, none), (Rect{499, 385, 100, 15}));
  EXPECT_EQ(placeLabel({-40, -5}, 100, 15, 600, 400, none), (Rect{0, 0, 100, 15}));
  // Taken: a line up. A line down counts as two up: with the line above
  // taken too, two lines up (equally far, the higher); with three taken, a
  // line down.
  const std::vector<Rect> one{{0, 100, 600, 15}};
  EXPECT_EQ(placeLabel({10, 100}, 100, 15, 600, 400, one), (Rect{10, 85, 100, 15}));
  const std::vector<Rect> two{{0, 100, 600, 15}, {0, 85, 600, 15}};
  EXPECT_EQ(placeLabel({10, 100}, 100, 15, 600, 400, two), (Rect{10, 70, 100, 15}));
  const std::vector<Rect> three{{0, 100, 600, 15}, {0, 85, 600, 15}, {0, 70, 600, 15}};
  EXPECT_EQ(placeLabel({10, 100}, 100, 15, 600, 400, three), (Rect{10, 115, 100, 15}));
  // A box that only touches the taken one does not meet it.
  EXPECT_EQ(placeLabel({10, 115}, 100, 15, 600, 400, one), (Rect{10, 115, 100, 15}));
  // A small box in the way moves the text sideways when that is nearer than
  // a line: 4 pixels covered on the left, 8 to the right clears it.
  const std::vector<Rect> corner{{0, 100, 14, 15}};
  EXPECT_EQ(placeLabel({10, 100}, 100, 15, 600, 400, corner), (Rect{18, 100, 100, 15}));
  // No room at all.
  const std::vector<Rect> full{{0, 0, 600, 400}};
  EXPECT_FALSE(placeLabel({10, 100}, 100, 15, 600, 400, full));
}

// Texts of many widths, each wanted near the same few places, until the
// picture is full: every one placed lies inside it and meets no other.
TEST(LabelPlace, TextsNeverOverlap) {
  std::vector<Rect> placed;
  int refused = 0;
  for (int i = 0; i < 400; ++i) {
    const int width = 30 + (i * 37) % 340;
    const Point wanted{(i * 53) % 700 - 50, 190 + (i % 5) * 7 - 40};
    if (const auto box = placeLabel(wanted, width, 15, 600, 400, placed)) {
      ASSERT_GE(box->x, 0);
      ASSERT_GE(box->y, 0);
      ASSERT_LE(box->x + box->width, 599);
      ASSERT_LE(box->y + box->height, 400);
      for (const Rect &other : placed)
        ASSERT_FALSE(box->intersects(other)) << i;
      placed.push_back(*box);
    } else {
      ++refused;
    }
  }
  EXPECT_GT(placed.size(), 26u); // more than one a line
  EXPECT_GT(refused, 0);         // and then no room
}
