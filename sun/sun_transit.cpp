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

double sunDeclinationAt(double local, double zoneHours) {
  const long double jd = julianDateFromUtc(utcFromLocal(local, zoneHours));
  return static_cast<double>(sunEquatorial(julianCenturiesSinceJ2000(jd)).declinationDegrees);
}

// The sun's direction moves across the sky by at most this many degrees in a
// minute: the hour angle turns 15.04 degrees an hour, the right ascension
// and the declination change by about a degree a day at most; with room to
// spare. Two minutes' separations from the satellite therefore differ by at
// most this much times the minutes between them (plus kSeparationSlack for
// the rounding of the computed separations).
constexpr double kDegreesPerMinute = 0.26;
constexpr double kSeparationSlack = 1e-6;
// The first coarse look at a day: every hour, and the day's last minute.
constexpr int kCoarseStep = 60;

struct ClosestMinute {
  int minute = 0;            // of the day, 0..1439
  double separation = 360.0; // degrees
};

// The day's minute of closest approach: the first of the minutes (from the
// start of the day, every whole minute) at which the separation is
// smallest, and that separation, found without looking at every minute.
// After a coarse look, a stretch of minutes between two looked-at ones is
// looked into (halved) only while the closest it could come, given how fast
// the sun moves, is within both the best separation so far and the limit.
// Any minute not looked at is then farther than the answer found or farther
// than the limit, so the answer is the full scan's wherever it lies within
// the limit.
ClosestMinute closestMinute(const SkyDirection &satellite, const SiteLocation &site, double zoneHours, double day) {
  std::array<double, kMinutesPerDay> separation{};
  ClosestMinute best;
  const auto look = [&](int i) {
    const double x = day + i / double(kMinutesPerDay);
    const HorizontalPosition sun = sunPosition(x, site, zoneHours);
    const double s = angularSeparation({double(sun.azimuthDegrees), double(sun.elevationDegrees)}, satellite);
    separation[static_cast<std::size_t>(i)] = s;
    if (s < best.separation || (s == best.separation && i < best.minute))
      best = {i, s};
  };
  const auto sep = [&](int i) { return separation[static_cast<std::size_t>(i)]; };
  // Stretches (a, b) with both ends looked at and minutes between them.
  std::vector<std::pair<int, int>> stretches;
  int previous = 0;
  look(0);
  for (int i = kCoarseStep; previous < kMinutesPerDay - 1; i += kCoarseStep) {
    const int next = std::min(i, kMinutesPerDay - 1);
    look(next);
    stretches.push_back({previous, next});
    previous = next;
  }
  while (!stretches.empty()) {
    const auto [a, b] = stretches.back();
    stretches.pop_back();
    if (b - a < 2)
      continue;
    const double closest = (sep(a) + sep(b) - kDegreesPerMinute * (b - a)) / 2 - kSeparationSlack;
    if (closest > std::min(best.separation, double(kSunTransitLimit)))
      continue;
    const int middle = (a + b) / 2;
    look(middle);
    stretches.push_back({a, middle});
    stretches.push_back({middle, b});
  }
  return best;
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

std::vector<SunTransit> sunTransits(const SkyDirection &satellite, const SiteLocation &site, double zoneHours,
                                    DateTime fromDay) {
  std::vector<SunTransit> transits;
  if (!(satellite.elevation > 0))
    return transits;
  const double satelliteDeclination = apparentDeclination(satellite, site.LatitudeNorth);
  const double first = fromDay.day().days();
  const double end = yearLater(first);
  for (double day = first; day < end; day += 1.0) {
    if (std::abs(sunDeclinationAt(day + 0.5, zoneHours) - satelliteDeclination) > kSunTransitLimit + kDeclinationMargin)
      continue;
    const ClosestMinute best = closestMinute(satellite, site, zoneHours, day);
    if (best.separation <= kSunTransitLimit)
      transits.push_back({day + best.minute / double(kMinutesPerDay), best.separation});
  }
  return transits;
}

} // namespace korvane
