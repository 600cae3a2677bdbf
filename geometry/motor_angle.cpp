#include "geometry/motor_angle.h"

#include "geometry/look_angles.h"

#include <cmath>

namespace korvane {

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kRadiansPerDegree = kPi / 180;
} // namespace

MotorAngle usalsMotorAngle(const SiteLocation &site, double satelliteEast) {
  const long double dLon = (static_cast<long double>(satelliteEast) - site.LongitudeEast) * kRadiansPerDegree;
  const long double lat = static_cast<long double>(site.LatitudeNorth) * kRadiansPerDegree;
  // In units of the orbit's radius: the satellite at (cos dLon, sin dLon, 0)
  // from the earth's centre, the site at (k cos lat, 0, k sin lat), x toward
  // the site's meridian at the equator, z north.
  const long double k = kEarthToOrbitRadius;
  MotorAngle a;
  a.degrees = static_cast<double>(std::atan2(std::sin(dLon), std::cos(dLon) - k * std::cos(lat)) / kRadiansPerDegree);
  // Elevation: the angle above the site's horizon of the line to the
  // satellite, from the central angle gamma between site and sub-satellite
  // point: tan el = (cos gamma - k) / sin gamma.
  const long double cosGamma = std::cos(lat) * std::cos(dLon);
  const long double sinGamma = std::sqrt(std::fmax(0.0L, 1 - cosGamma * cosGamma));
  a.elevation = static_cast<double>(std::atan2(cosGamma - k, sinGamma) / kRadiansPerDegree);
  return a;
}

} // namespace korvane
