#include "sun/clock_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvane;

namespace {
double seconds(double timeOfDay) { return std::round(timeOfDay * 86400.0); }
double hms(int h, int m, int s) { return h * 3600.0 + m * 60.0 + s; }
} // namespace

TEST(ClockFields, LocalTimeFollowsUtcAndZone) {
  struct Row {
    const char *name;
    double zone;
    int utcH, utcM;
    double local;
  } rows[] = {
      {"+3, 22:30 wraps past midnight", 3, 22, 30, hms(1, 30, 0)},
      {"-8, 02:00 wraps back", -8, 2, 0, hms(18, 0, 0)},
      {"0", 0, 12, 43, hms(12, 43, 0)},
      {"India +5:30", 5.5, 4, 40, hms(10, 10, 0)},
      {"Nepal +5:45, 18:15 is midnight", 5.75, 18, 15, hms(0, 0, 0)},
      {"Newfoundland -3:30", -3.5, 2, 0, hms(22, 30, 0)},
  };
  for (const auto &r : rows)
    EXPECT_EQ(seconds(localTimeFromUtc(timeValue(r.utcH, r.utcM, 0), r.zone)), r.local) << r.name;
}

// The site's clock comes from UTC alone: the computer's own zone plays no part.
TEST(ClockFields, TheSiteClockAtAUtcInstant) {
  struct Row {
    const char *name;
    double zone;
    int utcH, utcM;
    int siteDay; // of March 2009
    double local;
  } rows[] = {
      {"+3 at 22:30 UTC is the next day", 3, 22, 30, 18, hms(1, 30, 0)},
      {"-8 at 02:00 UTC is the day before", -8, 2, 0, 16, hms(18, 0, 0)},
      {"+1 at 10:09 UTC", 1, 10, 9, 17, hms(11, 9, 0)},
      {"+5:45 at 18:15 UTC is the next midnight", 5.75, 18, 15, 18, hms(0, 0, 0)},
  };
  for (const auto &r : rows) {
    const SiteClock c = siteClockAt(DateTime::fromCivil(2009, 3, 17).plusDays(timeValue(r.utcH, r.utcM, 0)), r.zone);
    EXPECT_EQ(c.date.days(), dateValue(2009, 3, r.siteDay)) << r.name;
    EXPECT_EQ(seconds(c.utcTimeOfDay), hms(r.utcH, r.utcM, 0)) << r.name;
    EXPECT_EQ(seconds(c.localTimeOfDay), r.local) << r.name;
  }
}

TEST(ClockFields, ZoneFieldIsUsedAsTheNearestQuarterHourTiesToEven) {
  struct Row {
    long double field;
    double zone;
  } rows[] = {
      {5.5L, 5.5},
      {5.6L, 5.5},
      {5.74L, 5.75},
      {3.4L, 3.5},
      {-7.6L, -7.5},
      {-3.5L, -3.5},
      {14, 14},
      {5.125L, 5},   // 20.5 quarters: the even 20
      {5.375L, 5.5}, // 21.5 quarters: the even 22
      {std::numeric_limits<long double>::quiet_NaN(), 0},
  };
  for (const auto &r : rows)
    EXPECT_EQ(zoneFromField(r.field), r.zone) << static_cast<double>(r.field);
  EXPECT_FALSE(zoneFieldChangesZone(3, 3.1L));
  EXPECT_TRUE(zoneFieldChangesZone(3, 3.4L));
}

TEST(ClockFields, ZonesFromMinus12ToPlus14) {
  for (double z : {-12.0, -3.5, 0.0, 12.75, 14.0})
    EXPECT_TRUE(zoneInRange(z)) << z;
  for (double z : {-12.25, 14.25, 25.0, std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(zoneInRange(z)) << z;
}

TEST(ClockFields, ZoneOfAnOffsetKeepsItsMinutes) {
  struct Row {
    const char *name;
    long offsetSeconds;
    double zone;
  } rows[] = {
      {"UTC+3", 3 * 3600, 3},
      {"UTC+5:30", 5 * 3600 + 1800, 5.5},
      {"UTC+5:45", 5 * 3600 + 2700, 5.75},
      {"UTC-3:30", -12600, -3.5},
      {"UTC+14", 14 * 3600, 14},
      {"UTC", 0, 0},
      {"UTC+0:19:32 (old Amsterdam)", 1172, 0.25},
  };
  for (const auto &r : rows)
    EXPECT_EQ(zoneFromOffsetSeconds(r.offsetSeconds), r.zone) << r.name;
}

// A zone that leaves daylight time at 03:00 on its clock, UTC+13 before and
// UTC+12 after (as New Zealand on 5 April 2009: 2009-04-04 14:00 UTC). The
// day's zone is the one at noon on the site's clock: on 4 April noon is
// 23:00 UTC of 3 April (+13); on 5 April it is 00:00 UTC of 5 April (+12),
// though 12:00 UTC of 4 April, the same calendar day in UTC, is still +13.
TEST(ClockFields, TheZoneOfADayIsTheOneAtItsNoon) {
  const double change = dateValue(2009, 4, 4) + timeValue(14, 0, 0);
  const auto offsetAt = [change](DateTime utc) { return utc.days() < change ? 13L * 3600 : 12L * 3600; };
  EXPECT_EQ(zoneHoursOnDay(DateTime::fromCivil(2009, 4, 4), offsetAt), 13);
  EXPECT_EQ(zoneHoursOnDay(DateTime::fromCivil(2009, 4, 5).plusDays(0.9), offsetAt), 12);
}

TEST(ClockFields, ObservationMomentIsDatePlusLocalTime) {
  // Editing local time to 09:00 leaves UTC as it was; the moment uses 09:00.
  const DateTime moment = observationMoment(DateTime::fromCivil(2009, 3, 17).plusDays(0.3), timeValue(9, 0, 0));
  EXPECT_DOUBLE_EQ(moment.days(), dateValue(2009, 3, 17) + 0.375);
}
