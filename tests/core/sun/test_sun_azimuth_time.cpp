#include "sun/sun_azimuth_time.h"

#include "sun_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace korvane;
using namespace sun_test;

namespace {

// Minutes since midnight of a whole-minute time of day.
int minutesOf(double timeOfDay) { return static_cast<int>(std::lround(timeOfDay * 1440.0)); }

struct TargetRow {
  const char *name;
  SiteLocation site;
  int zone;
  int y, m, d;
  double azimuth;
  int minutes; // expected start of the crossing minute, -1 for none
};

const TargetRow kTargets[] = {
    {"south", kDefaultSite, 3, 2009, 3, 17, 180, 12 * 60 + 39},
    {"morning", kDefaultSite, 3, 2009, 3, 17, 150, 10 * 60 + 55},
    {"afternoon", kDefaultSite, 3, 2009, 3, 17, 200, 13 * 60 + 48},
    {"late evening, last hour", kDefaultSite, 3, 2009, 3, 17, 340, 23 * 60 + 32},
    {"crossing late in its minute", kDefaultSite, 3, 2009, 3, 17, 185.66, 12 * 60 + 59},
    {"negative azimuth taken on the circle (-20 is 340)", kDefaultSite, 3, 2009, 3, 17, -20, 23 * 60 + 32},
    {"before the seam", kDefaultSite, 3, 2009, 3, 17, 355, 23},
    {"after the seam", kDefaultSite, 3, 2009, 3, 17, 2, 46},
    {"southern site, falling crossing", kSydney, 10, 2009, 3, 17, 8.57, 11 * 60 + 45},
    {"southern summer, falling crossing", kSydney, 10, 2009, 12, 21, 30, 11 * 60 + 27},
    {"tropics, azimuth never reaches south", {10, 0}, 0, 2009, 6, 21, 180, -1},
};

class SunAzimuthTimeTargets : public testing::TestWithParam<TargetRow> {};

} // namespace

TEST_P(SunAzimuthTimeTargets, FindsTheCrossingMinute) {
  const TargetRow &r = GetParam();
  const DateTime day = DateTime::fromCivil(r.y, r.m, r.d);
  const SunDay sunDay(day, r.site, r.zone);
  const auto cached = sunAzimuthTime(sunDay, r.azimuth);
  const auto direct = sunAzimuthTime(r.azimuth, day, r.site, r.zone);
  EXPECT_EQ(cached, direct);
  if (r.minutes < 0) {
    EXPECT_FALSE(cached.has_value());
    return;
  }
  ASSERT_TRUE(cached.has_value());
  EXPECT_EQ(minutesOf(*cached), r.minutes);
}

INSTANTIATE_TEST_SUITE_P(Targets, SunAzimuthTimeTargets, testing::ValuesIn(kTargets), sun_test::rowName<TargetRow>);

// Where the azimuth rises through A once a day (outside the tropics, away
// from the seam) the minute search and the hour-then-minute search agree.
TEST(SunAzimuthTime, AgreesWithTheHourScanWhereTheAzimuthRisesOnce) {
  const SunDay day(DateTime::fromDays(march17()), kDefaultSite, 3);
  for (double a = 20; a <= 340; a += 4.37) {
    SCOPED_TRACE(a);
    const auto hourScan = sunAzimuthTimeHourScan(a, DateTime::fromDays(march17()), kDefaultSite, 3);
    ASSERT_TRUE(hourScan.has_value());
    EXPECT_EQ(sunAzimuthTime(day, a), hourScan);
  }
  // The hour scan cannot see the seam.
  EXPECT_FALSE(sunAzimuthTimeHourScan(355, DateTime::fromDays(march17()), kDefaultSite, 3).has_value());
}

// The cached day and the direct evaluation give identical answers for every
// target, on sites with rising, falling and no crossings.
TEST(SunAzimuthTime, CachedDayAndDirectEvaluationAgree) {
  const struct {
    SiteLocation site;
    int zone;
    DateTime day;
  } days[] = {{kDefaultSite, 3, DateTime::fromDays(march17())},
              {kSydney, 10, DateTime::fromCivil(2009, 12, 21)},
              {{10, 0}, 0, DateTime::fromCivil(2009, 6, 21)},
              {{80, 20}, 2, DateTime::fromCivil(2009, 6, 21)}};
  for (const auto &d : days) {
    const SunDay cached(d.day, d.site, d.zone);
    for (double a = 0; a < 360; a += 11.3) {
      SCOPED_TRACE(a);
      EXPECT_EQ(sunAzimuthTime(cached, a), sunAzimuthTime(a, d.day, d.site, d.zone));
    }
  }
}

// Where the sun passes the azimuth twice, the crossing with the sun up wins:
// at 10 N in June the azimuth stays within about 69 degrees of north, rising
// through 30 before sunrise and falling back through it in the morning.
TEST(SunAzimuthTime, PrefersTheCrossingAboveTheHorizon) {
  const SiteLocation site{10, 0};
  const double day = dateValue(2009, 6, 21);
  const auto t = sunAzimuthTime(30, DateTime::fromDays(day), site, 0);
  ASSERT_TRUE(t.has_value());
  const HorizontalPosition start = sunPosition(day + *t, site, 0);
  const HorizontalPosition end = sunPosition(day + *t + 1 / 1440.0, site, 0);
  EXPECT_GT(start.elevationDegrees, 0);
  EXPECT_GT(start.azimuthDegrees, 30);
  EXPECT_LT(end.azimuthDegrees, 30);

  const auto rising = sunAzimuthTimeHourScan(30, DateTime::fromDays(day), site, 0);
  ASSERT_TRUE(rising.has_value());
  EXPECT_LT(*rising, *t);
  EXPECT_LT(sunPosition(day + *rising, site, 0).elevationDegrees, 0);
}

// The prepared day answers exactly as the plain scan: on random sites and
// days (the tropics, where the azimuth turns back, included), on days on which
// the sun passes within a hair of the zenith, for targets round the circle and
// for targets on the day's own sample azimuths, where the screening in double
// precision must leave the decision to the exact positions.
TEST(SunAzimuthTime, PreparedDayAnswersAsThePlainScan) {
  std::mt19937 rng(20090317);
  std::uniform_real_distribution<double> unit(0, 1);
  struct Day {
    SiteLocation site;
    int zone;
    double day;
  };
  std::vector<Day> days;
  for (int n = 0; n < 100; ++n)
    days.push_back({{-90 + 180 * unit(rng), -180 + 360 * unit(rng)},
                    static_cast<int>(unit(rng) * 25) - 12,
                    dateValue(1950, 1, 1) + std::floor(unit(rng) * 36525)});
  for (int month = 1; month <= 12; month += 2) {
    // At the latitude of the sun's declination at noon the sun culminates
    // at the zenith.
    const double day = dateValue(2009, month, 10);
    const long double t = (julianDateFromUtc(day + 0.5) - 2451545.0L) / 36525.0L;
    days.push_back({{static_cast<double>(sunEquatorial(t).declinationDegrees), 0}, 0, day});
  }
  for (const Day &d : days) {
    const SunDay prepared(DateTime::fromDays(d.day), d.site, d.zone);
    const DirectSunDay direct(d.day, d.site, d.zone);
    std::vector<double> targets;
    for (double a = -180; a < 360; a += 7.31)
      targets.push_back(a);
    for (int i = 0; i <= SunDay::kMinutes; i += 37) {
      const auto a = static_cast<double>(direct.position(i).azimuthDegrees);
      targets.insert(targets.end(), {a, std::nextafter(a, 0.0), a + 1e-6, a - 1e-6});
    }
    for (double a : targets)
      ASSERT_EQ(sunAzimuthTime(prepared, a), direct.azimuthTime(a))
          << "site " << d.site.LatitudeNorth << " " << d.site.LongitudeEast << " zone " << d.zone << " day " << d.day
          << " azimuth " << a;
  }
}
