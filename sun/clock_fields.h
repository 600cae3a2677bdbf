#pragma once
// The arithmetic of the clock fields on the Site tab: date, local time, UTC
// and zone. The zone field is a number edit; everywhere it is used as the
// integer nearest to its value, ties to even. Times of day are fractions of a
// day; tod(x) = x - floor(x), so a negative sum wraps to the previous day.

#include "sun/date_time.h"

namespace korvane {

// The zone in whole hours from the zone field's value (3.4 -> 3, 2.5 -> 2).
int zoneFromField(long double fieldValue);

// True when a new zone-field value changes the integer zone, so that local
// time is rewritten and the recalculation follows; 3 to 3.4 changes nothing.
bool zoneFieldChangesZone(long double oldValue, long double newValue);

// Local time of day shown for a UTC time of day: tod(zone/24 + utc).
// Zone +3 with UTC 22:30:00 gives 01:30:00.
double localTimeFromUtc(double utcTimeOfDay, int zoneHours);

// UTC time of day from the computer's local now: tod(now - zone/24).
double utcTimeFromLocalNow(double nowLocal, int zoneHours);

// UTC time of day from an SNTP answer delivered as a local date-time:
// tod(tod(answer) - zone/24). Zone +3 with an answer of 01:00:00 gives 22:00.
double utcTimeFromSntpAnswer(double answerLocal, int zoneHours);

// The zone field at start-up: base bias / -60 truncated toward zero, plus 1
// while daylight saving time is in effect (UTC+5:30 gives 5; UTC+2 with
// daylight saving gives 3).
int startupZone(int baseBiasMinutes, bool daylightInEffect);

// The moment of observation: the date field's day plus the local time of day.
double observationMoment(double date, double localTimeOfDay);

} // namespace korvane
