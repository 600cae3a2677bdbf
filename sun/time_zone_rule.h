#pragma once
// The time-zone rule record of the operating system and the pure rule that
// turns it into the bias of a given day. Biases are minutes to add to local
// time to get UTC (UTC+3 has bias -180).

#include "sun/date_time.h"

namespace korvane {

// One transition rule: a fixed date when year != 0, otherwise the `day`-th
// (1..4, 5 = last) `dayOfWeek` (0 = Sunday) of `month`, at the given local time.
// month == 0 means the zone has no daylight saving time.
struct TransitionRule {
  int year = 0;
  int month = 0;
  int dayOfWeek = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

struct TimeZoneRule {
  int biasMinutes = 0;         // base bias
  int standardBiasMinutes = 0; // added to the base bias in standard time
  int daylightBiasMinutes = 0; // added to the base bias in daylight time
  TransitionRule standardDate; // transition into standard time
  TransitionRule daylightDate; // transition into daylight time
};

// The instant of a transition rule in `year`, on the date-time scale (local
// clock of the zone).
DateTime transitionInstant(const TransitionRule &rule, int year);

// Whether daylight time applies at the local instant x. With s the standard
// and w the daylight transition of x's year: when s < w (southern order)
// daylight time applies for x < s or x > w, otherwise for w < x < s. An instant
// equal to a transition counts as standard time.
bool isDaylightTime(const TimeZoneRule &rule, DateTime x);

// The bias at the local instant x: base + daylight bias or base + standard bias.
// Either transition month 0: the base bias alone.
int zoneBiasMinutes(const TimeZoneRule &rule, DateTime x);

// The zone of a day in hours east of UTC: -bias(d)/60 for the midnight d that
// starts the day of `date`.
long double zoneHoursForDate(const TimeZoneRule &rule, DateTime date);

} // namespace korvane
