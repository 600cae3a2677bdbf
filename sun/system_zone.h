#pragma once
// The computer's clock and time zone, read through the C library and the tz
// database (TZ, else /etc/localtime). This is the only place in the sun area
// that reads the clock or the zone; everything else takes them as arguments.

#include "sun/time_zone_rule.h"

namespace korvane {

// The zone's rule record for one year, built from its transitions in that
// year: a zone with one change into and one out of daylight time gets both
// transition dates (as fixed dates of that year, on the clock in force before
// each change); any other zone gets month 0 and the offset in force at the end
// of the year as its base bias.
TimeZoneRule systemZoneRule(int year);

// Bias in minutes of the system zone at the local instant x (through the rule
// of x's year): the source the sun-time component loads its zone from.
int systemZoneBiasMinutes(DateTime x);

struct SystemClockReading {
  DateTime nowUtc;            // UTC date-time
  DateTime nowLocal;          // the computer's local date-time
  long zoneOffsetSeconds = 0; // the system zone's offset now, seconds east of UTC (UTC+5:30 gives 19800)
};

SystemClockReading readSystemClock();

// The system zone's offset from UTC, in seconds east of it, at a UTC instant
// (daylight saving time included).
long systemZoneOffsetSeconds(DateTime utc);

} // namespace korvane
