#include "geometry/look_angles.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr long double kRadiansPerDegree = std::numbers::pi_v<long double> / 180.0L;

long double degrees(long double radians) { return radians / kRadiansPerDegree; }

int sign(long double x) { return (x > 0) - (x < 0); }

// An angle reduced to (-180, 180] degrees.
long double reduced(long double angle) {
  long double r = std::fmod(angle, 360.0L);
  if (r > 180)
    r -= 360;
  else if (r <= -180)
    r += 360;
  return r;
}

// Angles within this of a multiple of 90 degrees count as that multiple. A
// site assembled from degrees and minutes and a position from degrees and
// tenths reach the same longitude by different sums, in different widths, so
// "the satellite on the site's meridian" or "a site on the equator" often
// arrives a few units in the last place away from it; this far off the
// formulas' values differ from their limits far below the hundredths shown.
constexpr long double kSnapDegrees = 1e-9L;

// Sine and cosine of an angle in degrees, exact at the multiples of 90 where
// the formulas' quotients change sign or become infinite, so that which side
// of a zero divisor a value falls on is decided by the geometry, never by
// rounding.
struct Trig {
  long double angle; // reduced, degrees
  long double sin;
  long double cos;
};

Trig trig(long double angleDegrees) {
  long double a = reduced(angleDegrees);
  const long double quadrant = std::round(a / 90.0L) * 90.0L;
  if (std::fabs(a - quadrant) < kSnapDegrees)
    a = quadrant == -180 ? 180 : quadrant;
  if (a == 0)
    return {a, 0, 1};
  if (a == 90)
    return {a, 1, 0};
  if (a == -90)
    return {a, -1, 0};
  if (a == 180)
    return {a, 0, -1};
  return {a, std::sin(a * kRadiansPerDegree), std::cos(a * kRadiansPerDegree)};
}

double hundredths(long double x) { return static_cast<double>(roundHundredths(x)); }

} // namespace

double SatAzimuth(const TLookSite &site, long double satelliteLongitude) {
  const Trig d = trig(site.longitudeEast - satelliteLongitude);
  const Trig lat = trig(site.latitudeNorth);
  // The hemisphere a zero latitude is approached from: the selector's.
  const int side = lat.sin != 0 ? sign(lat.sin) : (site.southSelector ? -1 : 1);
  long double a;
  if (d.cos == 0) // 90 degrees of longitude away: tan is infinite
    a = 90.0L * sign(d.sin) * side;
  else if (d.sin == 0) // on the meridian (or the antimeridian): tan is 0
    a = 0;
  else if (lat.sin == 0) // on the equator: the quotient's limit
    a = 90.0L * sign(d.sin / d.cos) * side;
  else
    a = degrees(std::atan(std::tan(d.angle * kRadiansPerDegree) / lat.sin));
  return hundredths(site.southSelector ? a : a + 180.0L);
}

double SatElevation(const TLookSite &site, long double satelliteLongitude) {
  const Trig d = trig(site.longitudeEast - satelliteLongitude);
  const Trig lat = trig(site.latitudeNorth);
  const long double c = d.cos * lat.cos;
  const long double numerator = c - kEarthToOrbitRadius;
  const long double denominator = std::sqrt(std::max(0.0L, 1.0L - c * c));
  if (denominator == 0) // straight overhead (or straight beneath)
    return numerator > 0 ? 90.0 : -90.0;
  return hundredths(degrees(std::atan(numerator / denominator)));
}

double ConverterRotation(const TLookSite &site, long double satelliteLongitude) {
  const Trig d = trig(satelliteLongitude - site.longitudeEast);
  const Trig lat = trig(site.latitudeNorth);
  // sin(sat - lon) = 0: the quotient tends to +-infinity from either side and
  // r to 0 in both cases; at a pole tan(lat) is infinite with the same result.
  if (d.sin == 0 || lat.cos == 0)
    return 0.0;
  long double r = 90.0L - degrees(std::atan(std::tan(lat.angle * kRadiansPerDegree) / d.sin));
  if (r > 90)
    r -= 180;
  return hundredths(r);
}

TLookAngles lookAngles(const TLookSite &site, long double satelliteLongitude) {
  return {SatAzimuth(site, satelliteLongitude), SatElevation(site, satelliteLongitude),
          ConverterRotation(site, satelliteLongitude)};
}

TLookAngles lookAnglesOfRow(const TLookSite &site, const TSatelliteEntry &row) {
  return lookAngles(site, satellitePosition(row));
}

TLookAngleCells lookAngleCells(const TLookAngles &angles, char separator) {
  return {numberText(angles.azimuth, separator), numberText(angles.elevation, separator),
          numberText(angles.rotation, separator)};
}

} // namespace korvane
