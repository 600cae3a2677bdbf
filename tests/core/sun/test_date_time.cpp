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
