#include "geometry/look_angles.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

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

namespace {

// The three formulas on the sines and cosines of their angles: d of the
// site's longitude less the satellite's, e of the satellite's less the
// site's, lat of the latitude.
double azimuth(const Trig &d, const Trig &lat, bool southSelector) {
  // The hemisphere a zero latitude is approached from: the selector's.
  const int side = lat.sin != 0 ? sign(lat.sin) : (southSelector ? -1 : 1);
  long double a;
  if (d.cos == 0) // 90 degrees of longitude away: tan is infinite
    a = 90.0L * sign(d.sin) * side;
  else if (d.sin == 0) // on the meridian (or the antimeridian): tan is 0
    a = 0;
  else if (lat.sin == 0) // on the equator: the quotient's limit
    a = 90.0L * sign(d.sin / d.cos) * side;
  else
    a = degrees(std::atan(std::tan(d.angle * kRadiansPerDegree) / lat.sin));
  return hundredths(southSelector ? a : a + 180.0L);
}

double elevation(const Trig &d, const Trig &lat) {
  const long double c = d.cos * lat.cos;
  const long double numerator = c - kEarthToOrbitRadius;
  const long double denominator = std::sqrt(std::max(0.0L, 1.0L - c * c));
  if (denominator == 0) // straight overhead (or straight beneath)
    return numerator > 0 ? 90.0 : -90.0;
  return hundredths(degrees(std::atan(numerator / denominator)));
}

double rotation(const Trig &e, const Trig &lat) {
  // sin(sat - lon) = 0: the quotient tends to +-infinity from either side and
  // r to 0 in both cases; at a pole tan(lat) is infinite with the same result.
  if (e.sin == 0 || lat.cos == 0)
    return 0.0;
  long double r = 90.0L - degrees(std::atan(std::tan(lat.angle * kRadiansPerDegree) / e.sin));
  if (r > 90)
    r -= 180;
  return hundredths(r);
}

} // namespace

// The text numberText gives a number that is a whole number of hundredths
// (as the look angles are), without the general formatting's cost: "137.09",
// "-0.74", "180". Any other number goes to numberText.
std::string hundredthsText(double x, char separator) {
  const double scaled = x * 100;
  if (!(std::fabs(scaled) < 1e12))
    return numberText(x, separator);
  const long long n = std::llround(scaled);
  if (std::fabs(scaled - static_cast<double>(n)) > 1e-6)
    return numberText(x, separator);
  // Up to 15 significant digits give back the decimal a double was read
  // from, so the general form of x is the decimal n / 100 itself.
  // Written into a buffer from the end, then made a string once.
  unsigned long long m = static_cast<unsigned long long>(n < 0 ? -n : n);
  char buffer[32];
  char *const end = buffer + sizeof buffer;
  char *p = end;
  const auto fraction = static_cast<unsigned>(m % 100);
  if (fraction != 0) {
    if (fraction % 10 != 0)
      *--p = static_cast<char>('0' + fraction % 10);
    *--p = static_cast<char>('0' + fraction / 10);
    *--p = separator;
  }
  m /= 100;
  do {
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0)
    *--p = '-';
  return std::string(p, end);
}

double satAzimuth(const LookSite &site, long double satelliteLongitude) {
  return azimuth(trig(site.longitudeEast - satelliteLongitude), trig(site.latitudeNorth), site.southSelector);
}

double satElevation(const LookSite &site, long double satelliteLongitude) {
  return elevation(trig(site.longitudeEast - satelliteLongitude), trig(site.latitudeNorth));
}

double converterRotation(const LookSite &site, long double satelliteLongitude) {
  return rotation(trig(satelliteLongitude - site.longitudeEast), trig(site.latitudeNorth));
}

LookAngles lookAngles(const LookSite &site, long double satelliteLongitude) {
  // Each sine and cosine once for the three formulas.
  const Trig d = trig(site.longitudeEast - satelliteLongitude);
  const Trig lat = trig(site.latitudeNorth);
  return {azimuth(d, lat, site.southSelector), elevation(d, lat),
          rotation(trig(satelliteLongitude - site.longitudeEast), lat)};
}

LookAngles lookAnglesOfRow(const LookSite &site, const SatelliteEntry &row) {
  return lookAngles(site, satellitePosition(row));
}

namespace {

// The screening of lookAnglesOf: how close (in hundredths of a degree) a value
// may come to a rounding tie, and (in degrees) an angle to a multiple of 90,
// before the position is left to the exact formulas. The double-precision
// values differ from the exact ones by less than 1e-12 degrees, far inside.
constexpr double kTieGuard = 1e-6;
constexpr double kQuadrantGuard = 1e-6;
constexpr double kRadian = std::numbers::pi / 180;

bool nearQuadrant(double angle) { return std::fabs(angle - std::round(angle / 90) * 90) < kQuadrantGuard; }

// A value in degrees rounded to hundredths as hundredths() rounds it, or none
// where it lies too close to a tie for double precision to decide.
std::optional<double> screenedHundredths(double x) {
  const double scaled = x * 100;
  const double below = std::floor(scaled);
  if (std::fabs(scaled - below - 0.5) < kTieGuard)
    return std::nullopt;
  const double n = std::rint(scaled);
  // Divided as hundredths() divides, so that the double is the same.
  return n == 0 ? 0.0 : static_cast<double>(static_cast<long double>(n) / 100.0L);
}

// The three formulas in double precision for a site whose latitude is well
// clear of the equator and the poles; none where a value is too close to a
// case the exact formulas decide specially or to a rounding tie.
struct ScreeningSite {
  double longitudeEast;
  double sinLat, tanLat;
  double cosLat;
  bool southSelector;
};

std::optional<LookAngles> screenedLookAngles(const ScreeningSite &site, long double satelliteLongitude) {
  double d = static_cast<double>(site.longitudeEast - static_cast<double>(satelliteLongitude));
  if (d > 180)
    d -= 360;
  else if (d <= -180)
    d += 360;
  if (nearQuadrant(d))
    return std::nullopt;
  const double sinD = std::sin(d * kRadian), cosD = std::cos(d * kRadian);

  double a = std::atan(std::tan(d * kRadian) / site.sinLat) / kRadian;
  if (!site.southSelector)
    a += 180;
  const double c = cosD * site.cosLat;
  const double e = std::atan((c - static_cast<double>(kEarthToOrbitRadius)) / std::sqrt(1 - c * c)) / kRadian;
  // The satellite's longitude less the site's has the opposite sine.
  double r = 90 - std::atan(site.tanLat / -sinD) / kRadian;
  if (std::fabs(r - 90) < kQuadrantGuard)
    return std::nullopt;
  if (r > 90)
    r -= 180;

  const std::optional<double> azimuth = screenedHundredths(a), elevation = screenedHundredths(e),
                              rotation = screenedHundredths(r);
  if (!azimuth || !elevation || !rotation)
    return std::nullopt;
  return LookAngles{*azimuth, *elevation, *rotation};
}

} // namespace

void lookAnglesOf(const LookSite &site, std::span<const long double> longitudes, std::span<LookAngles> out) {
  const auto latitude = static_cast<double>(site.latitudeNorth);
  // Sites at the equator or a pole take the exact formulas' limits throughout.
  const bool screen = !nearQuadrant(latitude) && std::fabs(latitude) < 90;
  const ScreeningSite screening{static_cast<double>(site.longitudeEast), std::sin(latitude * kRadian),
                                std::tan(latitude * kRadian), std::cos(latitude * kRadian), site.southSelector};
  for (std::size_t i = 0; i < longitudes.size() && i < out.size(); ++i) {
    const std::optional<LookAngles> fast = screen ? screenedLookAngles(screening, longitudes[i]) : std::nullopt;
    out[i] = fast ? *fast : lookAngles(site, longitudes[i]);
  }
}

LookAngleCells lookAngleCells(const LookAngles &angles, char separator) {
  return {hundredthsText(angles.azimuth, separator), hundredthsText(angles.elevation, separator),
          hundredthsText(angles.rotation, separator)};
}

} // namespace korvane
