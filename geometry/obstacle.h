#pragma once
// Whether an obstacle in front of the dish blocks the satellite, and how far
// away an obstacle of a given height must stand to leave the view clear.
//
// The obstacle is a height above the dish at a horizontal distance from it.
// It blocks when its top, seen from the dish, stands at or above the
// satellite's elevation: atan(height / distance) >= elevation. With a bearing
// given, it counts only when that bearing lies within kObstacleBeamMargin
// degrees of the satellite's azimuth (the dish's beam and the obstacle's own
// width); without one it is taken to stand in the dish's direction.

#include <optional>

namespace korvane {

// Degrees either side of the satellite's azimuth within which an obstacle
// stands in the dish's direction.
inline constexpr double kObstacleBeamMargin = 3.0;

enum class ObstacleVerdict {
  Blocks,          // in the direction and its top at or above the elevation
  Clear,           // in the direction but low enough
  OffDirection,    // the bearing is outside the beam margin
  SatelliteHidden, // the satellite is not above the horizon at all
};

struct ObstacleCheck {
  ObstacleVerdict verdict = ObstacleVerdict::Clear;
  double topElevation = 0; // degrees: the obstacle's top as seen from the dish
  // The least distance (m) at which an obstacle of that height stays clear:
  // height / tan(elevation), rounded up to the next tenth of a metre; 0 for
  // a height of 0 or less, none when the satellite is hidden.
  std::optional<double> clearDistance;
  // The bearing's angle from the satellite's azimuth (degrees, 0 to 180),
  // when a bearing was given.
  std::optional<double> bearingOffset;
};

// Given: the satellite's azimuth and elevation (degrees, the look angles; the
//   azimuth taken modulo 360), the obstacle's horizontal distance (m, above
//   0) and height above the dish (m), and optionally its bearing (degrees
//   from north through east).
double obstacleClearDistance(double heightM, double elevation);
ObstacleCheck checkObstacle(double satelliteAzimuth, double satelliteElevation, double distanceM, double heightM,
                            std::optional<double> bearing);

} // namespace korvane
