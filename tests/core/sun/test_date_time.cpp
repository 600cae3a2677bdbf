#include "sun/date_time.h"

#include <gtest/gtest.h>

using namespace korvane;

// Scale values from the calendar: 2000-01-01 is 36526 days after 1899-12-30
// (100 years with 24 leap days plus the two days of December 1899).
TEST(DateTime, CivilDatesOnTheScale) {
  struct Row {
    const char *name;
    int y, m, d;
    double value;
    int weekday; // 0 = Sunday
  } rows[] = {
      {"origin", 1899, 12, 30, 0, 6},        {"1900-03-01 after the non-leap February", 1900, 3, 1, 61, 4},
      {"2000-01-01", 2000, 1, 1, 36526, 6},  {"2000-02-29 leap day", 2000, 2, 29, 36585, 2},
      {"2009-03-17", 2009, 3, 17, 39889, 2}, {"2009-12-21", 2009, 12, 21, 40168, 1},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(dateValue(r.y, r.m, r.d), r.value);
    const CivilDate c = civilDate(r.value + 0.75);
    EXPECT_EQ(c.year, r.y);
    EXPECT_EQ(c.month, r.m);
    EXPECT_EQ(c.day, r.d);
    EXPECT_EQ(dayOfWeek(r.value + 0.5), r.weekday);
  }
}

TEST(DateTime, ClockTimesRoundTripToTheMillisecond) {
  const CivilDateTime in{{2009, 3, 17}, {12, 43, 30, 250}};
  const CivilDateTime out = civilDateTime(dateTimeValue(in));
  EXPECT_EQ(out.date.day, 17);
  EXPECT_EQ(out.time.hour, 12);
  EXPECT_EQ(out.time.minute, 43);
  EXPECT_EQ(out.time.second, 30);
  EXPECT_EQ(out.time.millisecond, 250);
  EXPECT_DOUBLE_EQ(timeValue(18, 0, 0), 0.75);

  // A time that rounds up to 24:00 becomes 0:00 of the next day.
  const CivilDateTime carry = civilDateTime(dateValue(2009, 12, 31) + 0.9999999999);
  EXPECT_EQ(carry.date.year, 2010);
  EXPECT_EQ(carry.date.month, 1);
  EXPECT_EQ(carry.date.day, 1);
  EXPECT_EQ(carry.time.hour, 0);
}

TEST(DateTime, TimeOfDayWrapsNegativeSumsToThePreviousDay) {
  EXPECT_NEAR(timeOfDay(0.1 - 0.2), 0.9, 1e-12);
  EXPECT_DOUBLE_EQ(timeOfDay(39889.25), 0.25);
  EXPECT_EQ(wholeDay(39889.99), 39889);
}

// J2000.0 is 2000-01-01 12:00 UT, Julian date 2451545.0.
TEST(DateTime, JulianDateAndZoneConversions) {
  EXPECT_EQ(julianDateFromUtc(36526.5), 2451545.0L);
  const double local = dateValue(2009, 3, 17) + timeValue(1, 30, 0);
  const double utc = utcFromLocal(local, 3);
  const CivilDateTime u = civilDateTime(utc);
  EXPECT_EQ(u.date.day, 16);
  EXPECT_EQ(u.time.hour, 22);
  EXPECT_EQ(u.time.minute, 30);
  EXPECT_NEAR(localFromUtc(utc, 3), local, 1e-9);
}

// Published anchors: Unix time 946684800 is 2000-01-01 00:00 UTC, whose
// Julian date is 2451544.5 and modified Julian date 51544.0; Unix time 0 is
// 1970-01-01 (Julian date 2440587.5).
TEST(DateTime, TheDateTypeAgreesWithTheCalendarsAndClocksItMeets) {
  struct Row {
    const char *name;
    DateTime at;
    long double julianDate;
    double unixSeconds;
  } rows[] = {
      {"2000-01-01 0h", DateTime::fromCivil(2000, 1, 1), 2451544.5L, 946684800.0},
      {"J2000.0", DateTime::fromCivil(2000, 1, 1, 12), 2451545.0L, 946728000.0},
      {"Unix origin", DateTime::fromCivil(1970, 1, 1), 2440587.5L, 0.0},
      {"scale origin", DateTime::fromDays(0), 2415018.5L, -2209161600.0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.at.julianDate(), r.julianDate);
    EXPECT_EQ(r.at.modifiedJulianDate(), r.julianDate - 2400000.5L);
    EXPECT_EQ(r.at.unixSeconds(), r.unixSeconds);
    EXPECT_EQ(DateTime::fromUnixSeconds(r.unixSeconds), r.at);
    EXPECT_EQ(DateTime::fromJulianDate(r.julianDate), r.at);
  }
  // The day and the time of day split an instant, the day keeping no time.
  const DateTime t = DateTime::fromCivil(2009, 3, 17, 18, 0);
  EXPECT_EQ(t.day(), DateTime::fromCivil(2009, 3, 17));
  EXPECT_DOUBLE_EQ(t.timeOfDay(), 0.75);
  EXPECT_EQ(t.civilDate().day, 17);
  EXPECT_LT(t.day(), t);
  // 2009-03-17 01:30 at UTC+3 is 2009-03-16 22:30 UTC.
  const CivilDateTime u = DateTime::fromCivil(2009, 3, 17, 1, 30).utcFromLocal(3).civil();
  EXPECT_EQ(u.date.day, 16);
  EXPECT_EQ(u.time.hour, 22);
  EXPECT_EQ(u.time.minute, 30);
}
