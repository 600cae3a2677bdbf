// The moment of a command when date, time or zone are left to the clock: the
// Site tab's start-up rule (date and UTC from the clock, local from the zone).

#include "cli/site_moment.h"
#include "sun/date_time.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::cli;

namespace {

// The computer's clock at 17 March 2009 12:43:30 in UTC+3, no daylight time.
SystemClockReading clockAt(int hour, int minute, int second) {
  return {dateValue(2009, 3, 17) + timeValue(hour, minute, second), -180, false};
}

void expectTime(double timeOfDayValue, int h, int m, int s) {
  EXPECT_NEAR(timeOfDayValue * 86400, h * 3600 + m * 60 + s, 1e-3);
}

} // namespace

TEST(CliSiteMoment, MissingFieldsComeFromTheClock) {
  const RecalculationInput in = recalculationInput(ParsedCommand{}, clockAt(12, 43, 30));
  EXPECT_EQ(in.date, dateValue(2009, 3, 17));
  expectTime(in.localTimeOfDay, 12, 43, 30);
  EXPECT_EQ(in.zoneField, 3);
  EXPECT_EQ(in.site.latitudeDegrees, 56);

  // Daylight time in effect adds an hour to the zone; the clock is local.
  const RecalculationInput dst = recalculationInput(ParsedCommand{}, {dateValue(2009, 7, 1) + 0.5, -120, true});
  EXPECT_EQ(dst.zoneField, 3);
  expectTime(dst.localTimeOfDay, 12, 0, 0);
}

TEST(CliSiteMoment, AGivenZoneShowsItsOwnClockTime) {
  ParsedCommand cmd;
  cmd.zone = 5; // UTC 09:43:30 is 14:43:30 at +5
  expectTime(recalculationInput(cmd, clockAt(12, 43, 30)).localTimeOfDay, 14, 43, 30);
  cmd.zone = -3;
  expectTime(recalculationInput(cmd, clockAt(12, 43, 30)).localTimeOfDay, 6, 43, 30);
  // Past midnight the clock time wraps; the date stays the computer's day.
  cmd.zone = 5;
  const RecalculationInput late = recalculationInput(cmd, clockAt(23, 30, 0));
  expectTime(late.localTimeOfDay, 1, 30, 0);
  EXPECT_EQ(late.date, dateValue(2009, 3, 17));
}

TEST(CliSiteMoment, GivenDateAndTimeWin) {
  ParsedCommand cmd;
  cmd.date = DateOption{2009, 12, 21};
  cmd.time = TimeOption{4, 40, 46};
  cmd.zone = 10;
  const RecalculationInput in = recalculationInput(cmd, clockAt(12, 43, 30));
  EXPECT_EQ(in.date, dateValue(2009, 12, 21));
  expectTime(in.localTimeOfDay, 4, 40, 46);
  EXPECT_EQ(in.zoneField, 10);
}
