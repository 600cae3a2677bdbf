#pragma once
// The arithmetic of the clock fields on the Site tab: date, local time, UTC
// and zone. The zone field is a number edit; everywhere it is used as the
// quarter hour nearest to its value (ties to even), and only zones from -12 to
// +14 hours are accepted. Times of day are fractions of a day; tod(x) =
// x - floor(x), so a negative sum wraps to the previous day.

#include "sun/date_time.h"

#include <functional>
#include <string>

namespace korvane {

// The zones the world's clocks keep: from UTC-12 to UTC+14.
inline constexpr double kMinZoneHours = -12;
inline constexpr double kMaxZoneHours = 14;

// The zone in hours from the zone field's value: the nearest quarter hour,
// ties to even (5.5 stays, 5.6 -> 5.5, 3.4 -> 3.5, 5.125 -> 5, 5.375 -> 5.5).
// A value that is no number gives 0.
double zoneFromField(long double fieldValue);

// Whether a zone lies within -12 to +14 hours.
bool zoneInRange(double zoneHours);

// True when a new zone-field value changes the zone, so that local time is
// rewritten and the recalculation follows; 3 to 3.1 changes nothing.
bool zoneFieldChangesZone(long double oldValue, long double newValue);

// Local time of day shown for a UTC time of day: tod(zone/24 + utc).
// Zone +3 with UTC 22:30:00 gives 01:30:00; zone +5.75 with 00:00 gives 05:45.
double localTimeFromUtc(double utcTimeOfDay, double zoneHours);

// The site's clock at a UTC instant: the date at the site, the UTC time of
// day and the local time of day.
struct SiteClock {
  DateTime date;             // the whole day of utc + zone/24
  double utcTimeOfDay = 0;   // tod(utc)
  double localTimeOfDay = 0; // tod(utc + zone/24)
};
SiteClock siteClockAt(DateTime utc, double zoneHours);

// The zone of an offset from UTC in seconds east of it, as a clock library
// gives it: the nearest quarter hour (UTC+5:30 gives 5.5, UTC+5:45 gives 5.75,
// UTC-3:30 gives -3.5).
double zoneFromOffsetSeconds(long offsetSeconds);

// The zone in force on a day: the offset at noon on the site's clock of
// `date` (daylight saving time included), from `offsetSecondsAt`, which gives
// a zone's offset in seconds east of UTC at a UTC instant.
// Noon is far from the night-time changes of the clocks, so the day's one
// answer is the one a person at the site would give.
double zoneHoursOnDay(DateTime date, const std::function<long(DateTime utc)> &offsetSecondsAt);

// The date field's text, "17.03.2009", and a time field's text to the
// second, "06:41:49": how the window shows them and the report and the
// pictures write them.
std::string dateFieldText(DateTime date);
std::string timeFieldText(double timeOfDayValue);

// The moment of observation: the date field's day plus the local time of day.
DateTime observationMoment(DateTime date, double localTimeOfDay);

} // namespace korvane
