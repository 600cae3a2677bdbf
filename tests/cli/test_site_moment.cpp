// The moment of a command when date, time or zone are left to the clock: the
// Site tab's start-up rule (date and UTC from the clock, local from the zone).

#include "cli/site_moment.h"
#include "sun/date_time.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::cli;

namespace {

// The computer's clock at 17 March 2009 09:43:30 UTC, keeping UTC+3.
SystemClockReading clockAt(int hour, int minute, int second) {
  const DateTime utc = DateTime::fromCivil(2009, 3, 17, hour, minute, second);
  return {utc, utc.localFromUtc(3), 3 * 3600};
}

void expectTime(double timeOfDayValue, int h, int m, int s) {
  EXPECT_NEAR(timeOfDayValue * 86400, h * 3600 + m * 60 + s, 1e-3);
}

} // namespace

TEST(CliSiteMoment, MissingFieldsComeFromTheClock) {
  const RecalculationInput in = recalculationInput(ParsedCommand{}, clockAt(9, 43, 30));
  EXPECT_EQ(in.date, DateTime::fromCivil(2009, 3, 17));
  expectTime(in.localTimeOfDay, 12, 43, 30);
  EXPECT_EQ(in.zoneField, 3);
  EXPECT_EQ(in.site.latitudeDegrees, 56);

  // The system zone keeps its minutes: UTC+5:45 at 06:00 UTC is 11:45.
  const DateTime utc = DateTime::fromCivil(2009, 7, 1, 6);
  const RecalculationInput nepal =
      recalculationInput(ParsedCommand{}, {utc, utc.localFromUtc(5.75), 5 * 3600 + 45 * 60});
  EXPECT_EQ(nepal.zoneField, 5.75);
  expectTime(nepal.localTimeOfDay, 11, 45, 0);
}

TEST(CliSiteMoment, AGivenZoneShowsItsOwnClockTime) {
  ParsedCommand cmd;
  cmd.zone = 5; // UTC 09:43:30 is 14:43:30 at +5
  expectTime(recalculationInput(cmd, clockAt(9, 43, 30)).localTimeOfDay, 14, 43, 30);
  cmd.zone = -3;
  expectTime(recalculationInput(cmd, clockAt(9, 43, 30)).localTimeOfDay, 6, 43, 30);
  cmd.zone = 5.5;
  expectTime(recalculationInput(cmd, clockAt(9, 43, 30)).localTimeOfDay, 15, 13, 30);
  // Past midnight at the site the clock time wraps and the date is the
  // site's: 20:30 UTC on the 17th is 01:30 on the 18th at +5.
  cmd.zone = 5;
  const RecalculationInput late = recalculationInput(cmd, clockAt(20, 30, 0));
  expectTime(late.localTimeOfDay, 1, 30, 0);
  EXPECT_EQ(late.date, DateTime::fromCivil(2009, 3, 18));
}

TEST(CliSiteMoment, GivenDateAndTimeWin) {
  ParsedCommand cmd;
  cmd.date = DateOption{2009, 12, 21};
  cmd.time = TimeOption{4, 40, 46};
  cmd.zone = 10;
  const RecalculationInput in = recalculationInput(cmd, clockAt(9, 43, 30));
  EXPECT_EQ(in.date, DateTime::fromCivil(2009, 12, 21));
  expectTime(in.localTimeOfDay, 4, 40, 46);
  EXPECT_EQ(in.zoneField, 10);
}
