/*
 * Checks that zoneHoursForDate turns a bias rule into the zone of a day, using one northern rule
 * and one southern rule around their 2009 transitions. transitionInstant is checked for
 * nth-weekday and fixed-date rules, and isDaylightTime for the moment of a transition. The
 * system-zone functions are run against tz database zones through a fixture that sets TZ and
 * restores it afterwards.
 */
#include "sun/system_zone.h"
#include "sun/time_zone_rule.h"

#include "sun_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace korvane;

namespace {

// Central Europe: daylight from the last Sunday of March 2:00, standard from
// the last Sunday of October 3:00 (northern order).
TimeZoneRule centralEurope() {
  TimeZoneRule r;
  // The zone is the negated bias in hours: -60 gives 1. In daylight time the daylight bias is
  // added, -60 + -60 = -120, which gives the 2 the table expects.
  r.biasMinutes = -60;
  r.daylightBiasMinutes = -60;
  // Month 3, weekday 0 (Sunday), occurrence 5, hour 2; as the ZoneRuleInstants rows show,
  // occurrence 5 picks the last such weekday of the month.
  r.daylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
  r.standardDate = {0, 10, 0, 5, 3, 0, 0, 0};
  return r;
}

// New South Wales: standard from the first Sunday of April 3:00, daylight
// from the first Sunday of October 2:00 (southern order: s < w).
TimeZoneRule newSouthWales() {
  TimeZoneRule r;
  r.biasMinutes = -600;
  r.daylightBiasMinutes = -60;
  // The standard month (4) comes before the daylight month (10), so daylight time spans the turn
  // of the year and 15 January expects zone 11.
  r.standardDate = {0, 4, 0, 1, 3, 0, 0, 0};
  r.daylightDate = {0, 10, 0, 1, 2, 0, 0, 0};
  return r;
}

struct ZoneRow {
  const char *name;
  TimeZoneRule (*rule)();
  int y, m, d;
  long double zone;
};

// 2009 transitions: Europe 29 March and 25 October; New South Wales 5 April
// and 4 October.
const ZoneRow kZoneRows[] = {
    {"Europe, winter", centralEurope, 2009, 1, 15, 1},
    {"Europe, day before daylight", centralEurope, 2009, 3, 28, 1},
    {"Europe, the daylight day starts in standard time", centralEurope, 2009, 3, 29, 1},
    {"Europe, day after", centralEurope, 2009, 3, 30, 2},
    {"Europe, last daylight day", centralEurope, 2009, 10, 25, 2},
    {"Europe, after", centralEurope, 2009, 10, 26, 1},
    {"NSW, January is summer", newSouthWales, 2009, 1, 15, 11},
    {"NSW, standard day starts in daylight", newSouthWales, 2009, 4, 5, 11},
    {"NSW, winter", newSouthWales, 2009, 4, 6, 10},
    {"NSW, daylight day starts in standard", newSouthWales, 2009, 10, 4, 10},
    {"NSW, after", newSouthWales, 2009, 10, 5, 11},
    {"NSW, December", newSouthWales, 2009, 12, 21, 11},
};

class ZoneRule : public testing::TestWithParam<ZoneRow> {};

} // namespace

TEST_P(ZoneRule, GivesTheZoneOfTheDay) {
  const ZoneRow &r = GetParam();
  // The instant is 21:36 local. On 29 March Europe is in daylight time by then, yet the table
  // expects zone 1, because the zone of a day follows how the day started.
  EXPECT_EQ(zoneHoursForDate(r.rule(), DateTime::fromCivil(r.y, r.m, r.d).plusDays(0.9)), r.zone) << r.name;
}

INSTANTIATE_TEST_SUITE_P(Orders, ZoneRule, testing::ValuesIn(kZoneRows), sun_test::rowName<ZoneRow>);

TEST(ZoneRuleInstants, OccurrencesAndFixedDates) {
  struct Row {
    const char *name;
    TransitionRule rule;
    int y, m, d, h;
  } rows[] = {
      {"last Sunday of March 2009", {0, 3, 0, 5, 2, 0, 0, 0}, 2009, 3, 29, 2},
      {"first Sunday of November 2009", {0, 11, 0, 1, 2, 0, 0, 0}, 2009, 11, 1, 2},
      {"second Sunday of March 2009", {0, 3, 0, 2, 2, 0, 0, 0}, 2009, 3, 8, 2},
      {"last Friday of February 2008 (leap year)", {0, 2, 5, 5, 0, 0, 0, 0}, 2008, 2, 29, 0},
      {"fixed date, taken in the year asked for", {1990, 4, 0, 12, 1, 0, 0, 0}, 2009, 4, 12, 1},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    // In the fixed-date row the rule's year 1990 is ignored, and 12 April is placed in 2009.
    EXPECT_DOUBLE_EQ(transitionInstant(r.rule, r.y).days(), dateValue(r.y, r.m, r.d) + timeValue(r.h, 0, 0));
  }
}

TEST(ZoneRuleInstants, AnInstantOnATransitionIsStandardTime) {
  const TimeZoneRule r = centralEurope();
  const DateTime w = transitionInstant(r.daylightDate, 2009);
  EXPECT_FALSE(isDaylightTime(r, w));
  // 1e-6 day (about 0.09 s) after the transition is already daylight time.
  EXPECT_TRUE(isDaylightTime(r, w.plusDays(1e-6)));
  TimeZoneRule fixed = r;
  fixed.daylightDate.month = 0; // no daylight saving: base bias alone
  EXPECT_EQ(zoneBiasMinutes(fixed, DateTime::fromCivil(2009, 7, 1)), -60);
}

namespace {

// Runs the C library on a named tz database zone for one test.
class SystemZone : public testing::Test {
protected:
  void use(const char *zone) {
    // tzset makes the C library reread TZ, so the next call sees the new zone.
    setenv("TZ", zone, 1);
    tzset();
  }
  void TearDown() override {
    // Restores the TZ that SetUp saved, or removes it, so later tests run on the process's own
    // zone.
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  void SetUp() override {
    // Only a TZ that is set is saved; an unset TZ leaves saved_ empty, and TearDown then unsets
    // it.
    if (const char *tz = std::getenv("TZ"))
      saved_ = std::string(tz);
  }
  std::optional<std::string> saved_;
};

} // namespace

TEST_F(SystemZone, BuildsTheRuleRecordFromTheTzDatabase) {
  use("Europe/Berlin");
  const TimeZoneRule r = systemZoneRule(2009);
  EXPECT_EQ(r.biasMinutes, -60);
  EXPECT_EQ(r.daylightBiasMinutes, -60);
  EXPECT_EQ(r.daylightDate.month, 3);
  EXPECT_EQ(r.daylightDate.day, 29);
  EXPECT_EQ(r.daylightDate.hour, 2); // on the standard clock
  EXPECT_EQ(r.standardDate.month, 10);
  EXPECT_EQ(r.standardDate.day, 25);
  EXPECT_EQ(r.standardDate.hour, 3); // on the daylight clock
  EXPECT_EQ(systemZoneBiasMinutes(DateTime::fromCivil(2009, 7, 1)), -120);

  use("Australia/Sydney");
  const TimeZoneRule s = systemZoneRule(2009);
  EXPECT_EQ(s.biasMinutes, -600);
  EXPECT_EQ(zoneHoursForDate(s, DateTime::fromCivil(2009, 12, 21)), 11);
  EXPECT_EQ(zoneHoursForDate(s, DateTime::fromCivil(2009, 6, 21)), 10);

  use("Asia/Kolkata"); // no daylight saving, half-hour zone
  const TimeZoneRule k = systemZoneRule(2009);
  EXPECT_EQ(k.daylightDate.month, 0);
  EXPECT_EQ(k.biasMinutes, -330);
}

TEST_F(SystemZone, ReadsTheClockInUtcAndTheZoneWithItsMinutes) {
  use("Asia/Kolkata");
  const SystemClockReading r = readSystemClock();
  const double utcNow = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0; // 1970-01-01 on the scale
  // Five seconds allows for the time between readSystemClock and std::time.
  EXPECT_NEAR(r.nowUtc.days(), utcNow, 5.0 / 86400);
  EXPECT_NEAR(r.nowLocal.days(), utcNow + 5.5 / 24, 5.0 / 86400);
  // The offset is in seconds east of UTC: 5:30 gives 19800.
  EXPECT_EQ(r.zoneOffsetSeconds, 5 * 3600 + 30 * 60);
}

TEST_F(SystemZone, OffsetAtAnInstantIncludesDaylightTime) {
  use("Europe/Berlin");
  EXPECT_EQ(systemZoneOffsetSeconds(DateTime::fromCivil(2009, 7, 1).plusDays(0.5)), 7200);
  EXPECT_EQ(systemZoneOffsetSeconds(DateTime::fromCivil(2009, 1, 15).plusDays(0.5)), 3600);
  // Summer time began at 01:00 UTC on 29 March 2009.
  EXPECT_EQ(systemZoneOffsetSeconds(DateTime::fromCivil(2009, 3, 29).plusDays(timeValue(0, 59, 59))), 3600);
  // One second after 00:59:59 the offset is 7200, so the argument is read as a UTC instant, not a
  // Berlin clock time.
  EXPECT_EQ(systemZoneOffsetSeconds(DateTime::fromCivil(2009, 3, 29).plusDays(timeValue(1, 0, 0))), 7200);
  use("Asia/Kathmandu");
  // Kathmandu's 5:45 gives 20700 seconds, which checks that quarter-hour minutes survive.
  EXPECT_EQ(systemZoneOffsetSeconds(DateTime::fromCivil(2009, 7, 1)), 5 * 3600 + 45 * 60);
}
