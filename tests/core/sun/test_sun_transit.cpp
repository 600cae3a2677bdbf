// The sun behind the satellite, confirmed with a sun and a satellite of the
// test's own: the low-precision solar coordinates of the Astronomical
// Almanac (about 0.01 degree), the sidereal time from the IAU 1982 expression
// truncated to its linear term, and the satellite's apparent declination and
// hour angle from the straight line between the site and the satellite on a
// 6.611 earth-radius orbit (no look-angle formula involved).

#include "sun/date_time.h"
#include "sun/sun_transit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
const SiteLocation kDefaultSite{56.0 + 46.0 / 60, 37.0 + 8.0 / 60};
constexpr int kZone = 3;

double wrap180(double a) { return std::remainder(a, 360.0); }

struct Equatorial {
  double declination;
  double hourAngle; // degrees, west positive
};

Equatorial almanacSun(double local, const SiteLocation &site) {
  const double n = double(julianDateFromUtc(local - kZone / 24.0)) - 2451545.0;
  const double l = 280.460 + 0.9856474 * n;
  const double g = (357.528 + 0.9856003 * n) * kDeg;
  const double lambda = (l + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
  const double eps = (23.439 - 0.0000004 * n) * kDeg;
  const double ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / kDeg;
  const double dec = std::asin(std::sin(eps) * std::sin(lambda)) / kDeg;
  const double gmst = 280.46061837 + 360.98564736629 * n;
  return {dec, wrap180(gmst + site.LongitudeEast - ra)};
}

SkyDirection horizontal(const Equatorial &e, double latitude) {
  const double phi = latitude * kDeg, d = e.declination * kDeg, h = e.hourAngle * kDeg;
  const double el = std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h));
  const double az =
      std::atan2(-std::sin(h) * std::cos(d), std::sin(d) * std::cos(phi) - std::cos(d) * std::sin(phi) * std::cos(h));
  return {az / kDeg, el / kDeg};
}

// The angle between two directions of the sky by the spherical law of
// cosines, degrees.
double separationDegrees(const SkyDirection &a, const SkyDirection &b) {
  const double c =
      std::sin(a.elevation * kDeg) * std::sin(b.elevation * kDeg) +
      std::cos(a.elevation * kDeg) * std::cos(b.elevation * kDeg) * std::cos((a.azimuth - b.azimuth) * kDeg);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;
}

// The whole local minute (seconds 0) within an hour either side of `near` at
// which the independent sun comes closest to `satellite`.
double closestMinute(double near, const SkyDirection &satellite) {
  double best = near, least = 360;
  for (int m = -60; m <= 60; ++m) {
    const double minute = near + m / 1440.0;
    const double s =
        separationDegrees(horizontal(almanacSun(minute, kDefaultSite), kDefaultSite.LatitudeNorth), satellite);
    if (s < least) {
      least = s;
      best = minute;
    }
  }
  return best;
}

Equatorial geostationary(double satelliteLongitude, const SiteLocation &site) {
  const double r = 1 / 0.15126; // orbit radius in earth radii
  const double phi = site.LatitudeNorth * kDeg, lon = site.LongitudeEast * kDeg, s = satelliteLongitude * kDeg;
  const double dx = r * std::cos(s) - std::cos(phi) * std::cos(lon);
  const double dy = r * std::sin(s) - std::cos(phi) * std::sin(lon);
  const double dz = -std::sin(phi);
  const double dec = std::atan2(dz, std::hypot(dx, dy)) / kDeg;
  return {dec, wrap180(site.LongitudeEast - std::atan2(dy, dx) / kDeg)};
}

TEST(SunTransit, SeparationIsTheGreatCircleAngle) {
  struct Case {
    SkyDirection a, b;
    double degrees;
  };
  const Case cases[] = {
      {{181.35, 25.37}, {181.35, 25.37}, 0.0},
      {{0, 0}, {90, 0}, 90.0},
      {{-19.56, 10}, {340.44, 10}, 0.0}, // azimuths counted west of north
      {{10, 30}, {190, 30}, 120.0},      // over the zenith
      {{0, 0}, {123, 90}, 90.0},
      // 2 asin(cos 25.37 sin 1): two degrees of azimuth at that elevation
      {{181.35, 25.37}, {183.35, 25.37}, 1.80710},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(angularSeparation(c.a, c.b), c.degrees, 1e-5) << c.a.azimuth << " " << c.b.azimuth;
}

// Position 36.0 E from the default site: azimuth 181.35, elevation 25.37.
// Its apparent declination is about -7.9 degrees, which the sun passes in
// late February/early March and in mid-October.
TEST(SunTransit, DefaultSiteListsBothWindowsAsAnIndependentSunConfirms) {
  const SkyDirection satellite{181.35, 25.37};
  const Equatorial sat = geostationary(36.0, kDefaultSite);
  EXPECT_NEAR(apparentDeclination(satellite, kDefaultSite.LatitudeNorth), sat.declination, 0.02);

  const double from = dateValue(2026, 1, 1);
  const auto transits = sunTransits(satellite, kDefaultSite, kZone, DateTime::fromDays(from));
  ASSERT_FALSE(transits.empty());

  int spring = 0, autumn = 0;
  for (size_t i = 0; i < transits.size(); ++i) {
    const SunTransit &t = transits[i];
    const CivilDateTime when = civilDateTime(t.minute);
    SCOPED_TRACE(testing::Message() << when.date.year << "-" << when.date.month << "-" << when.date.day << " "
                                    << when.time.hour << ":" << when.time.minute << " " << t.separation);
    (when.date.month <= 6 ? spring : autumn)++;
    EXPECT_EQ(when.time.second, 0);
    EXPECT_LE(t.separation, kSunTransitLimit);

    const Equatorial sun = almanacSun(t.minute, kDefaultSite);
    // The same separation from the independent sun.
    EXPECT_NEAR(angularSeparation(horizontal(sun, kDefaultSite.LatitudeNorth), satellite), t.separation, 0.05);
    // The independent sun's closest minute is the same minute or the next
    // one over; what is left then is the difference of the declinations.
    EXPECT_LE(std::abs(closestMinute(t.minute, satellite) - t.minute) * 1440.0, 1.0 + 1e-6);
    EXPECT_NEAR(std::abs(sun.declination - sat.declination), t.separation, 0.13);

    // The days on either side of a run are farther than the limit.
    const bool runStarts = i == 0 || t.minute - transits[i - 1].minute > 1.5;
    const bool runEnds = i + 1 == transits.size() || transits[i + 1].minute - t.minute > 1.5;
    if (runStarts) {
      EXPECT_GT(std::abs(almanacSun(t.minute - 1, kDefaultSite).declination - sat.declination), 1.85);
    }
    if (runEnds) {
      EXPECT_GT(std::abs(almanacSun(t.minute + 1, kDefaultSite).declination - sat.declination), 1.85);
    }
  }
  // Two runs of consecutive days, about five days each (0.4 degree a day).
  EXPECT_GE(spring, 8);
  EXPECT_LE(spring, 12);
  EXPECT_GE(autumn, 8);
  EXPECT_LE(autumn, 12);
  EXPECT_EQ(transits.size(), size_t(spring + autumn));
}

TEST(SunTransit, YearStartsAtTheGivenDayAndEndsBeforeItsDateNextYear) {
  const SkyDirection satellite{181.35, 25.37};
  const auto fromJanuary = sunTransits(satellite, kDefaultSite, kZone, DateTime::fromCivil(2026, 1, 1));
  ASSERT_FALSE(fromJanuary.empty());
  // From mid-June: the autumn run of 2026 first, then the spring run of 2027,
  // which ends before 2027-06-15.
  const auto fromJune = sunTransits(satellite, kDefaultSite, kZone, DateTime::fromCivil(2026, 6, 15).plusDays(0.7));
  ASSERT_FALSE(fromJune.empty());
  EXPECT_EQ(civilDate(fromJune.front().minute).year, 2026);
  EXPECT_GE(civilDate(fromJune.front().minute).month, 9);
  EXPECT_EQ(civilDate(fromJune.back().minute).year, 2027);
  EXPECT_LE(civilDate(fromJune.back().minute).month, 4);
  // A start inside a run leaves out its earlier days.
  const double inside = wholeDay(fromJanuary[2].minute);
  const auto fromInside = sunTransits(satellite, kDefaultSite, kZone, DateTime::fromDays(inside));
  ASSERT_FALSE(fromInside.empty());
  EXPECT_EQ(fromInside.front().minute, fromJanuary[2].minute);
}

TEST(SunTransit, NoneForASatelliteBelowTheHorizon) {
  EXPECT_TRUE(sunTransits({250.0, -30.74}, kDefaultSite, kZone, DateTime::fromCivil(2026, 1, 1)).empty());
}

} // namespace
} // namespace korvane
