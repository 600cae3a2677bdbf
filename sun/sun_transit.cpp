#include "sun/sun_transit.h"

#include "sun/date_time.h"
#include "sun/sun_position.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kMinutesPerDay = 1440;
// Half a day's change of the sun's declination (at most 0.4 degree a day)
// with room to spare.
constexpr double kDeclinationMargin = 0.5;

std::array<double, 3> unitVector(const SkyDirection &d) {
  const double az = d.azimuth * kDegree, el = d.elevation * kDegree;
  return {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
}

double sunDeclinationAt(double local, int zoneHours) {
  const long double jd = julianDateFromUtc(utcFromLocal(local, zoneHours));
  return static_cast<double>(SunEquatorial((jd - 2451545.0L) / 36525.0L).declinationDegrees);
}

// The day after the same date a year on (29 February goes to 1 March).
double yearLater(double day) {
  const CivilDate d = civilDate(day);
  if (d.month == 2 && d.day == 29 && !isLeapYear(d.year + 1))
    return dateValue(d.year + 1, 3, 1);
  return dateValue(d.year + 1, d.month, d.day);
}

} // namespace

double angularSeparation(const SkyDirection &a, const SkyDirection &b) {
  const auto u = unitVector(a), v = unitVector(b);
  const std::array<double, 3> cross = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double sine = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
  const double cosine = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  return std::atan2(sine, cosine) / kDegree;
}

double apparentDeclination(const SkyDirection &d, double latitude) {
  const double phi = latitude * kDegree, az = d.azimuth * kDegree, el = d.elevation * kDegree;
  const double s = std::sin(phi) * std::sin(el) + std::cos(phi) * std::cos(el) * std::cos(az);
  return std::asin(std::clamp(s, -1.0, 1.0)) / kDegree;
}

std::vector<SunTransit> sunTransits(const SkyDirection &satellite, const TSiteLocation &site, int zoneHours,
                                    double fromDay) {
  std::vector<SunTransit> transits;
  if (!(satellite.elevation > 0))
    return transits;
  const double satelliteDeclination = apparentDeclination(satellite, site.LatitudeNorth);
  const double first = wholeDay(fromDay);
  const double end = yearLater(first);
  for (double day = first; day < end; day += 1.0) {
    if (std::abs(sunDeclinationAt(day + 0.5, zoneHours) - satelliteDeclination) > kSunTransitLimit + kDeclinationMargin)
      continue;
    SunTransit best{day, 360.0};
    for (int i = 0; i < kMinutesPerDay; ++i) {
      const double x = day + i / double(kMinutesPerDay);
      const HorizontalPosition sun = SunPosition(x, site, zoneHours);
      const double separation =
          angularSeparation({double(sun.azimuthDegrees), double(sun.elevationDegrees)}, satellite);
      if (separation < best.separation)
        best = {x, separation};
    }
    if (best.separation <= kSunTransitLimit)
      transits.push_back(best);
  }
  return transits;
}

} // namespace korvane
