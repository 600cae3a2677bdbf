// Obstacles in front of the dish and the sense of the converter's turn.
// Reference values worked by hand: tan 25.37 = 0.4742, tan 17.33 = 0.3121,
// tan 45 = 1.

#include "geometry/obstacle.h"
#include "geometry/skew_sense.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(Obstacle, ClearDistanceIsHeightOverTanElevationRoundedUpToATenth) {
  struct Case {
    double height, elevation, distance;
  };
  const Case cases[] = {
      {10, 25.37, 21.1},                   // 21.09
      {5, 17.33, 16.1},                    // 16.02
      {3, 45, 3.0},                        // exactly a tenth: stays
      {0, 25.37, 0.0},   {-2, 25.37, 0.0}, // below the dish: never in the way
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(obstacleClearDistance(c.height, c.elevation), c.distance) << c.height << " m at " << c.elevation;
}

TEST(Obstacle, VerdictByTopElevationAndBearing) {
  struct Case {
    double distance, height;
    std::optional<double> bearing;
    ObstacleVerdict verdict;
  };
  // Position 36.0 E from the default site: azimuth 181.35, elevation 25.37.
  const Case cases[] = {
      {21.0, 10, std::nullopt, ObstacleVerdict::Blocks}, // top at 25.46
      {21.1, 10, std::nullopt, ObstacleVerdict::Clear},  // top at 25.36
      {21.1, 10, 181.35, ObstacleVerdict::Clear},
      {10, 10, 184.0, ObstacleVerdict::Blocks},       // 2.65 off: inside the margin
      {10, 10, 178.4, ObstacleVerdict::Blocks},       // 2.95 off
      {10, 10, 185.0, ObstacleVerdict::OffDirection}, // 3.65 off
      {10, 10, -178.65, ObstacleVerdict::Blocks},     // 181.35 counted the other way round
      {50, -1, 181.35, ObstacleVerdict::Clear},
  };
  for (const Case &c : cases) {
    const ObstacleCheck check = checkObstacle(181.35, 25.37, c.distance, c.height, c.bearing);
    EXPECT_EQ(check.verdict, c.verdict) << c.distance << " m, " << c.height << " m, " << (c.bearing ? *c.bearing : -1);
    ASSERT_TRUE(check.clearDistance);
    EXPECT_DOUBLE_EQ(*check.clearDistance, c.height > 0 ? 21.1 : 0.0);
    EXPECT_EQ(check.bearingOffset.has_value(), c.bearing.has_value());
  }
  EXPECT_NEAR(*checkObstacle(181.35, 25.37, 10, 10, -178.65).bearingOffset, 0.0, 1e-9);
  EXPECT_NEAR(checkObstacle(181.35, 25.37, 10, 10, std::nullopt).topElevation, 45.0, 1e-12);
}

TEST(Obstacle, AzimuthsCountedWestOfNorthCompareOnTheCircle) {
  // 33:52 S 151:12 E, position 140.0 E: azimuth -19.56, elevation 48.83.
  const ObstacleCheck check = checkObstacle(-19.56, 48.83, 5, 10, 340.44);
  EXPECT_EQ(check.verdict, ObstacleVerdict::Blocks);
  EXPECT_NEAR(*check.bearingOffset, 0.0, 1e-9);
}

TEST(Obstacle, HiddenSatelliteHasNoClearDistance) {
  for (double elevation : {-30.74, 0.0}) {
    const ObstacleCheck check = checkObstacle(250, elevation, 10, 1, std::nullopt);
    EXPECT_EQ(check.verdict, ObstacleVerdict::SatelliteHidden);
    EXPECT_FALSE(check.clearDistance);
  }
}

TEST(SkewSense, PositiveTurnsCounterClockwiseSeenFromBehind) {
  // Default site: 75.0 E (east of the meridian) 21.91, 36.0 E -0.74;
  // 33:52 S 151:12 E: 140.0 E 16.14, 156.0 E -7.11.
  struct Case {
    double rotation;
    const char *text;
  };
  const Case cases[] = {{21.91, "counter-clockwise"}, {-0.74, "clockwise"}, {16.14, "counter-clockwise"},
                        {-7.11, "clockwise"},         {0.0, "none"},        {-0.0, "none"}};
  for (const Case &c : cases)
    EXPECT_EQ(skewSenseText(skewSense(c.rotation)), c.text) << c.rotation;
}

} // namespace
} // namespace korvane
