#include "sun/sun_position.h"
#include "sun/sun_time.h"

#include "sun_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace korvane;
using namespace sun_test;

namespace {
constexpr double kHundredth = 0.005; // figures are given to hundredths of a degree
}

// Greenwich mean sidereal time at 2000-01-01 0 h UT (MJD 51544.0) is
// 6 h 39 m 52.27 s (Astronomical Almanac 2000); 15 degrees of west longitude
// take one hour off (longitudes east positive).
TEST(SunPosition, SiderealTimeAtTheEpoch) {
  const long double gmst = 6 + 39 / 60.0L + 52.27L / 3600;
  EXPECT_NEAR(static_cast<double>(localMeanSiderealTime(51544.0L, 0)), static_cast<double>(gmst), 1e-4);
  EXPECT_NEAR(static_cast<double>(localMeanSiderealTime(51544.0L, -15)), static_cast<double>(gmst - 1), 1e-4);
  EXPECT_NEAR(static_cast<double>(localMeanSiderealTime(51544.0L, -105)), static_cast<double>(gmst - 7 + 24), 1e-4);
}

// At the March equinox 2009 (20 March, 11:44 UT) the sun's right ascension
// and declination are both close to 0.
TEST(SunPosition, EquatorialCoordinatesAtTheEquinox) {
  const double utc = dateValue(2009, 3, 20) + timeValue(11, 44, 0);
  const long double t = (julianDateFromUtc(utc) - 2451545.0L) / 36525.0L;
  const EquatorialPosition eq = sunEquatorial(t);
  EXPECT_NEAR(static_cast<double>(eq.declinationDegrees), 0, 0.02);
  const double ra = static_cast<double>(eq.rightAscensionHours);
  EXPECT_TRUE(ra < 0.002 || ra > 23.998) << ra;
}

// The sun's position is taken at universal time: the local clock time minus
// the zone, for the solar coordinates as for the sidereal time.
TEST(SunPosition, AzimuthAndElevationAtTheDefaultSite) {
  const double noonish = march17() + timeValue(12, 43, 30);
  const HorizontalPosition p = sunPosition(noonish, kDefaultSite, 3);
  EXPECT_NEAR(static_cast<double>(p.azimuthDegrees), 181.08, kHundredth);
  EXPECT_NEAR(static_cast<double>(p.elevationDegrees), 32.01, kHundredth);
  EXPECT_EQ(sunAzimuth(noonish, kDefaultSite, 3), static_cast<double>(p.azimuthDegrees));

  // At the day's sunrise and sunset of the sun-time component.
  SunTime sun(DateTime::fromDays(march17()), [](DateTime) { return -180; });
  driveSunTime(sun, {56, 46, false, 37, 8, false, 3, DateTime::fromDays(march17())});
  ASSERT_TRUE(sun.sunrise() && sun.sunset());
  EXPECT_NEAR(sunAzimuth(*sun.sunrise(), kDefaultSite, 3), 91.12, kHundredth);
  EXPECT_NEAR(sunAzimuth(*sun.sunset(), kDefaultSite, 3), 269.22, kHundredth);
}

TEST(SunPosition, AzimuthStaysInZeroTo360AroundTheDay) {
  // Around local midnight the azimuth passes north (the 360/0 seam).
  for (int minute = 0; minute < 1440; minute += 7) {
    const double az = sunAzimuth(march17() + minute / 1440.0, kDefaultSite, 3);
    EXPECT_GE(az, 0.0);
    EXPECT_LT(az, 360.0);
  }
  // Same local clock time and zone moved together with the longitude: the
  // same sun, up to the day's small motion.
  const SiteLocation east{kDefaultSite.LatitudeNorth, kDefaultSite.LongitudeEast + 15};
  EXPECT_NEAR(sunAzimuth(march17() + 0.5, kDefaultSite, 3), sunAzimuth(march17() + 0.5, east, 4), 0.02);
}

// A zone only moves the clock, by its quarter hours too: the sun at 10:10 on
// India's +5:30 clock is the sun at 04:40 UTC, and the minute in which it
// stands at an azimuth moves by the zone's 330 minutes.
TEST(SunPosition, AQuarterHourZoneMovesOnlyTheClock) {
  const double utc = march17() + timeValue(4, 40, 0);
  const HorizontalPosition atUtc = sunPosition(utc, kDefaultSite, 0);
  const auto atUtcSouth = sunAzimuthTime(180, DateTime::fromDays(march17()), kDefaultSite, 0);
  ASSERT_TRUE(atUtcSouth);
  for (double zone : {5.5, 5.75, -3.5, 12.75}) {
    const HorizontalPosition local = sunPosition(utc + zone / 24, kDefaultSite, zone);
    EXPECT_NEAR(static_cast<double>(local.azimuthDegrees), static_cast<double>(atUtc.azimuthDegrees), 1e-7) << zone;
    EXPECT_NEAR(static_cast<double>(local.elevationDegrees), static_cast<double>(atUtc.elevationDegrees), 1e-7) << zone;
    const auto south = sunAzimuthTime(180, DateTime::fromDays(march17()), kDefaultSite, zone);
    ASSERT_TRUE(south) << zone;
    EXPECT_NEAR(*south * 1440, *atUtcSouth * 1440 + zone * 60, 1e-6) << zone;
  }
}

// The day's estimate keeps the bound the azimuth search relies on: within
// kSunEstimateError of SunPosition in elevation and kSunEstimateError /
// cos(elevation) in azimuth, at every minute of the day, a moment at a time
// and along the day's run. The days include one on which the right ascension
// wraps past 24 h (the March equinox), a quarter-hour zone whose universal
// date changes during the local day, and random sites and days.
TEST(SunPosition, DayEstimateStaysWithinTheSearchBound) {
  struct Day {
    SiteLocation site;
    double zone;
    double day;
  };
  std::vector<Day> days{{kDefaultSite, 3, dateValue(2009, 3, 20)},
                        {kSydney, 12.75, dateValue(2009, 12, 21)},
                        {{-60, -150}, -9.5, dateValue(2031, 6, 30)}};
  std::mt19937 rng(1441);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int n = 0; n < 40; ++n)
    days.push_back({{-89 + 178 * unit(rng), -180 + 360 * unit(rng)},
                    std::floor(unit(rng) * 27) - 12,
                    dateValue(1950, 1, 1) + std::floor(unit(rng) * 36525)});
  std::vector<double> times(1441);
  std::vector<SunTrackPoint> track(times.size());
  for (const Day &d : days) {
    SCOPED_TRACE(testing::Message() << d.site.LatitudeNorth << " " << d.site.LongitudeEast << " zone " << d.zone
                                    << " day " << d.day);
    for (std::size_t i = 0; i < times.size(); ++i)
      times[i] = d.day + std::min(i, std::size_t{1439}) / 1440.0 + (i == 1440 ? 59 / 86400.0 : 0);
    const SunDayEstimator estimate(d.day, d.site, d.zone);
    estimate.track(times, track);
    for (std::size_t i = 0; i < times.size(); ++i) {
      const HorizontalPosition exact = sunPosition(times[i], d.site, d.zone);
      const double elevation = static_cast<double>(exact.elevationDegrees);
      if (std::fabs(elevation) > 84) // the search takes the exact positions there
        continue;
      const double azimuthBound = kSunEstimateError / std::cos(elevation * std::numbers::pi / 180);
      const auto azimuthError = [&](double azimuth) {
        const double e = std::fabs(azimuth - static_cast<double>(exact.azimuthDegrees));
        return std::min(e, 360 - e);
      };
      const SunEstimate single = estimate(times[i]);
      ASSERT_LT(std::fabs(single.elevationDegrees - elevation), kSunEstimateError) << "minute " << i;
      ASSERT_LT(azimuthError(single.azimuthDegrees), azimuthBound) << "minute " << i;
      ASSERT_LT(std::fabs(track[i].elevationDegrees() - elevation), kSunEstimateError) << "minute " << i;
      ASSERT_LT(azimuthError(track[i].azimuthDegrees), azimuthBound) << "minute " << i;
    }
  }
}
