/*
 * Converts the Site tab's zone field, UTC and local times of day and the site's date into one
 * another, and formats date and time fields as text. Every zone that reaches the time helpers
 * passes through zoneFromField, so a field value, a library offset and a comparison of old and new
 * values all round alike.
 */
#include "sun/clock_fields.h"

#include "common/numbers.h"

#include <cmath>
#include <cstdio>

namespace korvane {

double zoneFromField(long double fieldValue) {
  // Scaling by 4 makes quarter hours whole numbers before rounding: 5.6 × 4 = 22.4 → 22 → 5.5.
  const long double quarters = roundHalfEven(fieldValue * 4);
  // A NaN field would otherwise pass NaN into every time computed from the zone.
  if (std::isnan(quarters))
    return 0;
  return static_cast<double>(quarters / 4);
}

bool zoneInRange(double zoneHours) { return zoneHours >= kMinZoneHours && zoneHours <= kMaxZoneHours; }

bool zoneFieldChangesZone(long double oldValue, long double newValue) {
  return zoneFromField(oldValue) != zoneFromField(newValue);
}

double localTimeFromUtc(double utcTimeOfDay, double zoneHours) {
  // The sum may leave 0..1, for example -0.2, and timeOfDay wraps it to 0.8.
  return timeOfDay(static_cast<double>(zoneHours / 24.0L + utcTimeOfDay));
}

SiteClock siteClockAt(DateTime utc, double zoneHours) {
  const DateTime local = utc.localFromUtc(zoneHours);
  return {local.day(), utc.timeOfDay(), local.timeOfDay()};
}

// Dividing in long double keeps -12600 s at exactly -3.5 h.
double zoneFromOffsetSeconds(long offsetSeconds) { return zoneFromField(offsetSeconds / 3600.0L); }

double zoneHoursOnDay(DateTime date, const std::function<long(DateTime utc)> &offsetSecondsAt) {
  // Noon on the site's clock, found from noon UTC and the offset there.
  const DateTime noonUtc = date.day().plusDays(0.5);
  const long first = offsetSecondsAt(noonUtc);
  // The offset at noon UTC is only a guess, so the offset is read again at the site's own noon.
  // For example, +36000 s gives 0.4167 day, so the second lookup is at 02:00 UTC, which is 12:00
  // local.
  return zoneFromOffsetSeconds(offsetSecondsAt(noonUtc.plusDays(-(first / 86400.0))));
}

DateTime observationMoment(DateTime date, double localTimeOfDay) { return date.day().plusDays(localTimeOfDay); }

std::string dateFieldText(DateTime date) {
  const CivilDate d = date.civilDate();
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

std::string timeFieldText(double timeOfDayValue) {
  const CivilDateTime t = civilDateTime(timeOfDay(timeOfDayValue));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.time.hour, t.time.minute, t.time.second);
  return text;
}

} // namespace korvane
