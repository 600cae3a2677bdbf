#include "sun/time_zone_rule.h"

namespace korvane {

namespace {

// A rule record describes daylight saving only when both transitions name a
// month; month 0 means none, and a month out of range is treated alike.
bool hasDaylightSaving(const TimeZoneRule &rule) {
  auto valid = [](const TransitionRule &t) { return t.month >= 1 && t.month <= 12; };
  return valid(rule.standardDate) && valid(rule.daylightDate);
}

} // namespace

DateTime transitionInstant(const TransitionRule &rule, int year) {
  double day;
  if (rule.year != 0) {
    day = dateValue(year, rule.month, rule.day);
  } else if (rule.day >= 1 && rule.day <= 4) {
    // The first of the month moved forward to the weekday, then whole weeks.
    const double first = dateValue(year, rule.month, 1);
    const int ahead = ((rule.dayOfWeek - dayOfWeek(first)) % 7 + 7) % 7;
    day = first + ahead + 7 * (rule.day - 1);
  } else {
    // The last day of the month moved back to the weekday.
    const double last = dateValue(year, rule.month, daysInMonth(year, rule.month));
    const int back = ((dayOfWeek(last) - rule.dayOfWeek) % 7 + 7) % 7;
    day = last - back;
  }
  return DateTime::fromDays(day + timeValue(rule.hour, rule.minute, rule.second, rule.millisecond));
}

bool isDaylightTime(const TimeZoneRule &rule, DateTime x) {
  if (!hasDaylightSaving(rule))
    return false;
  const int year = x.civilDate().year;
  const DateTime s = transitionInstant(rule.standardDate, year);
  const DateTime w = transitionInstant(rule.daylightDate, year);
  if (s < w)
    return x < s || x > w;
  return w < x && x < s;
}

int zoneBiasMinutes(const TimeZoneRule &rule, DateTime x) {
  if (!hasDaylightSaving(rule))
    return rule.biasMinutes;
  return rule.biasMinutes + (isDaylightTime(rule, x) ? rule.daylightBiasMinutes : rule.standardBiasMinutes);
}

long double zoneHoursForDate(const TimeZoneRule &rule, DateTime date) {
  return -zoneBiasMinutes(rule, date.day()) / 60.0L;
}

} // namespace korvane
