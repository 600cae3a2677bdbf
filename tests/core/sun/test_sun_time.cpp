#include "sun/sun_time.h"

#include "sun_test_support.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace sun_test;

namespace {

struct EventRow {
  const char *name;
  int latDeg, latMin;
  bool south;
  int lonDeg, lonMin;
  bool west;
  int zone;
  int y, m, d;
  double sunrise, sunset, noon; // seconds of the local day; < 0 for none
};

// Figures of the NOAA method for these sites and days (to 0.1 s).
const EventRow kEventRows[] = {
    {"default site, 17 March 2009", 56, 46, false, 37, 8, false, 3, 2009, 3, 17, hms(6, 41, 49.4), hms(18, 38, 56.9),
     hms(12, 39, 47.2)},
    {"Sydney, 21 December 2009", 33, 52, true, 151, 12, false, 10, 2009, 12, 21, hms(4, 40, 46.9), hms(19, 5, 33.8),
     -1},
    {"polar day, 80 N 20 E, 21 June 2009", 80, 0, false, 20, 0, false, 2, 2009, 6, 21, -1, -1, hms(12, 41, 47.9)},
};

class SunTimeEvents : public testing::TestWithParam<EventRow> {};

} // namespace

TEST_P(SunTimeEvents, MatchTheReferenceFigures) {
  const EventRow &r = GetParam();
  SunTime sun(DateTime::fromCivil(r.y, r.m, r.d), [](DateTime) { return 0; });
  driveSunTime(sun, {static_cast<long double>(r.latDeg), static_cast<long double>(r.latMin), r.south,
                     static_cast<long double>(r.lonDeg), static_cast<long double>(r.lonMin), r.west,
                     static_cast<long double>(r.zone), DateTime::fromCivil(r.y, r.m, r.d)});
  constexpr double kTenth = 0.05;
  if (r.sunrise < 0) {
    EXPECT_FALSE(sun.sunrise().has_value());
    EXPECT_FALSE(sun.sunset().has_value());
    EXPECT_EQ(sun.visibility(), SunVisibility::PolarDay);
  } else {
    EXPECT_EQ(sun.visibility(), SunVisibility::RisesAndSets);
    ASSERT_TRUE(sun.sunrise() && sun.sunset());
    EXPECT_NEAR(secondsOfDay(*sun.sunrise()), r.sunrise, kTenth);
    EXPECT_NEAR(secondsOfDay(*sun.sunset()), r.sunset, kTenth);
  }
  if (r.noon >= 0) {
    EXPECT_NEAR(secondsOfDay(sun.noon()), r.noon, kTenth);
  }
}

// In December at 80 N the sun stays below the horizon; noon is still given.
TEST(SunTime, PolarNightHasNoSunriseOrSunset) {
  const SunEvents e = sunEventsForDay(DateTime::fromCivil(2009, 12, 21), 80, 20, 2);
  EXPECT_FALSE(e.sunrise || e.sunset);
  EXPECT_EQ(e.visibility, SunVisibility::PolarNight);
  // 20 E with zone +2 gives 12:40 mean solar noon, less the equation of time
  // of about 2 minutes on 21 December.
  EXPECT_NEAR(secondsOfDay(e.noon), hms(12, 38, 0), 60);
}

INSTANTIATE_TEST_SUITE_P(Days, SunTimeEvents, testing::ValuesIn(kEventRows), sun_test::rowName<EventRow>);

TEST(SunTime, ZoneAcceptsOnlyMinus12To14AndSwitchesTheSystemZoneOff) {
  SunTime sun(DateTime::fromDays(march17()), [](DateTime) { return -120; });
  EXPECT_TRUE(sun.useSysTimeZone());
  EXPECT_EQ(sun.timeZone(), 2);

  // Kiribati's +14 and Samoa's +13 are kept; beyond the world's zones the
  // previous zone stays.
  struct Row {
    long double set, zone;
  } rows[] = {{3, 3}, {13, 13}, {5.75L, 5.75L}, {-12, -12}, {-12.5L, -12}, {14, 14}, {14.01L, 14}};
  for (const Row &r : rows) {
    sun.setTimeZone(r.set);
    EXPECT_EQ(sun.timeZone(), r.zone) << static_cast<double>(r.set);
  }
  EXPECT_FALSE(sun.useSysTimeZone());
}

TEST(SunTime, SystemZoneFollowsTheDate) {
  // Daylight time (bias -240) from 1 April, standard (-180) before.
  SunTime sun(DateTime::fromDays(march17()),
               [](DateTime d) { return d >= DateTime::fromCivil(2009, 4, 1) ? -240 : -180; });
  EXPECT_EQ(sun.timeZone(), 3);
  sun.setDate(DateTime::fromCivil(2009, 4, 2).plusDays(0.5));
  EXPECT_EQ(sun.date(), DateTime::fromCivil(2009, 4, 2));
  EXPECT_EQ(sun.timeZone(), 4);
  sun.setUseSysTimeZone(false);
  sun.setDate(DateTime::fromDays(march17()));
  EXPECT_EQ(sun.timeZone(), 4); // switching off keeps the last zone
  sun.setUseSysTimeZone(true);
  EXPECT_EQ(sun.timeZone(), 3);
}

TEST(SunTime, ResultsAreKeptUntilAnInputChanges) {
  SunTime sun(DateTime::fromDays(march17()), [](DateTime) { return -180; });
  sun.setLatitude(Latitude().withDegrees(56));
  (void)sun.noon();
  EXPECT_TRUE(sun.computed());

  sun.setDate(DateTime::fromDays(march17() + 0.7)); // another time of the same day
  EXPECT_TRUE(sun.computed());

  const double before = sun.noon();
  sun.setDate(DateTime::fromDays(march17() + 1));
  EXPECT_FALSE(sun.computed());
  EXPECT_NE(sun.noon(), before);

  (void)sun.noon();
  sun.setLongitude(sun.longitude()); // the same angle keeps the results
  EXPECT_TRUE(sun.computed());
  sun.setLongitude(sun.longitude().withMinutes(8));
  EXPECT_FALSE(sun.computed());
  (void)sun.noon();
  sun.setTimeZone(20); // ignored: nothing changes
  EXPECT_TRUE(sun.computed());
  sun.setTimeZone(4);
  EXPECT_FALSE(sun.computed());
}

TEST(SunTime, ASouthernLatitudeFromDecimalDegrees) {
  SunTime sun(DateTime::fromDays(march17()), [](DateTime) { return 0; });
  sun.setLatitude(Latitude::fromDecimalDegrees(-33.5L));
  EXPECT_EQ(sun.latitude().dir(), LatitudeDir::dSouth);
  EXPECT_EQ(sun.latitude().degrees(), 33);
  EXPECT_EQ(sun.latitude().minutes(), 30);
}

TEST(SunTime, DriveRoundsTheFieldsHalvesToEven) {
  SunTime sun(DateTime::fromDays(march17()), [](DateTime) { return 0; });
  driveSunTime(sun, {56.5L, 46.4L, false, 37.5L, 7.6L, false, 2.125L, DateTime::fromDays(march17())});
  EXPECT_EQ(sun.latitude().degrees(), 56);
  EXPECT_EQ(sun.latitude().minutes(), 46);
  EXPECT_EQ(sun.longitude().degrees(), 38);
  EXPECT_EQ(sun.longitude().minutes(), 8);
  EXPECT_EQ(sun.longitude().dir(), LongitudeDir::dEast);
  EXPECT_EQ(sun.timeZone(), 2); // 8.5 quarter hours: the even 8
  // The zone keeps its quarter hours: 5.6 is India's 5:30.
  driveSunTime(sun, {56, 46, false, 37, 8, false, 5.6L, DateTime::fromDays(march17())});
  EXPECT_EQ(sun.timeZone(), 5.5);
}
