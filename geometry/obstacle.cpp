#include "geometry/obstacle.h"

#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

} // namespace

double obstacleClearDistance(double heightM, double elevation) {
  if (heightM <= 0)
    return 0;
  const double d = heightM / std::tan(elevation * kDegree);
  // Up to the next tenth, so that the distance given is clear; a value that
  // is a tenth already (to rounding noise) stays.
  return std::ceil(d * 10 - 1e-9) / 10;
}

ObstacleCheck checkObstacle(double satelliteAzimuth, double satelliteElevation, double distanceM, double heightM,
                            std::optional<double> bearing) {
  ObstacleCheck check;
  check.topElevation = std::atan2(heightM, distanceM) / kDegree;
  if (bearing)
    check.bearingOffset = std::abs(std::remainder(*bearing - satelliteAzimuth, 360.0));
  if (!(satelliteElevation > 0)) {
    check.verdict = ObstacleVerdict::SatelliteHidden;
    return check;
  }
  check.clearDistance = obstacleClearDistance(heightM, satelliteElevation);
  if (check.bearingOffset && *check.bearingOffset > kObstacleBeamMargin)
    check.verdict = ObstacleVerdict::OffDirection;
  else
    check.verdict = check.topElevation >= satelliteElevation ? ObstacleVerdict::Blocks : ObstacleVerdict::Clear;
  return check;
}

} // namespace korvane
