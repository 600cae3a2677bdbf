#include "sun/clock_fields.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {
double seconds(double timeOfDay) { return std::round(timeOfDay * 86400.0); }
double hms(int h, int m, int s) { return h * 3600.0 + m * 60.0 + s; }
} // namespace

TEST(ClockFields, LocalTimeFollowsUtcAndZone) {
  struct Row {
    const char *name;
    int zone;
    int utcH, utcM;
    double local;
  } rows[] = {
      {"+3, 22:30 wraps past midnight", 3, 22, 30, hms(1, 30, 0)},
      {"-8, 02:00 wraps back", -8, 2, 0, hms(18, 0, 0)},
      {"0", 0, 12, 43, hms(12, 43, 0)},
  };
  for (const auto &r : rows)
    EXPECT_EQ(seconds(localTimeFromUtc(timeValue(r.utcH, r.utcM, 0), r.zone)), r.local) << r.name;
}

TEST(ClockFields, UtcFromTheClockAndFromAnSntpAnswer) {
  const double now = dateValue(2009, 3, 17) + timeValue(1, 0, 0);
  EXPECT_EQ(seconds(utcTimeFromLocalNow(now, 3)), hms(22, 0, 0));
  EXPECT_EQ(seconds(utcTimeFromSntpAnswer(now, 3)), hms(22, 0, 0));
  EXPECT_EQ(seconds(utcTimeFromSntpAnswer(now, -2)), hms(3, 0, 0));
}

TEST(ClockFields, ZoneFieldIsUsedAsTheNearestIntegerTiesToEven) {
  EXPECT_EQ(zoneFromField(3.4L), 3);
  EXPECT_EQ(zoneFromField(2.5L), 2);
  EXPECT_EQ(zoneFromField(3.5L), 4);
  EXPECT_EQ(zoneFromField(-7.6L), -8);
  EXPECT_FALSE(zoneFieldChangesZone(3, 3.4L));
  EXPECT_TRUE(zoneFieldChangesZone(3, 3.6L));
}

TEST(ClockFields, StartupZoneTruncatesAndAddsDaylight) {
  struct Row {
    const char *name;
    int bias;
    bool daylight;
    int zone;
  } rows[] = {
      {"UTC+3", -180, false, 3},    {"UTC+2 in daylight time", -120, true, 3},
      {"UTC+5:30", -330, false, 5}, {"UTC-8", 480, false, -8},
      {"UTC-3:30", 210, false, -3}, {"UTC", 0, true, 1},
  };
  for (const auto &r : rows)
    EXPECT_EQ(startupZone(r.bias, r.daylight), r.zone) << r.name;
}

TEST(ClockFields, ObservationMomentIsDatePlusLocalTime) {
  // Editing local time to 09:00 leaves UTC as it was; the moment uses 09:00.
  const double moment = observationMoment(dateValue(2009, 3, 17) + 0.3, timeValue(9, 0, 0));
  EXPECT_DOUBLE_EQ(moment, dateValue(2009, 3, 17) + 0.375);
}
