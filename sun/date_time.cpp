/*
 * Converts between civil dates and clock times and day values on the scale. The private helpers
 * count days from 1970-01-01 in 400-year eras. The public functions shift that count by
 * kUnixEpochOnScale and add or split the fraction of the day in whole milliseconds.
 */
#include "sun/date_time.h"

#include <cmath>

namespace korvane {

namespace {

constexpr long long kMillisecondsPerDay = 86400000LL;

// Days since 1970-01-01 of a proleptic Gregorian date (era-based day count).
long daysFromCivil(long y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so a leap day is always the last
  // day of its counting year.
  y -= m <= 2;
  // Floor division for negative years: year -1 falls in era -1, not era 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The day of the year starts at 1 March; (153·mp+2)/5 sums the 31/30-day month pattern, for
  // example April (mp 1) gives 31.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The subtraction makes 1970-01-01 give 0: y 1969 and era 4 give doe 135080, and 4·146097 +
  // 135080 = 719468.
  return era * 146097 + static_cast<long>(doe) - 719468;
}

CivilDate civilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The three corrections remove the leap days before dividing by 365, so the last day of a
  // 400-year era still gives yoe 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the following counting year, undoing the shift made in
  // daysFromCivil.
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

} // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

double dateValue(int year, int month, int day) {
  return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                             kUnixEpochOnScale);
}

double timeValue(int hour, int minute, int second, int millisecond) {
  // Whole milliseconds keep the only rounding in the final division.
  const long long ms = ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
  return static_cast<double>(ms) / static_cast<double>(kMillisecondsPerDay);
}

double dateTimeValue(const CivilDateTime &dt) {
  return dateValue(dt.date.year, dt.date.month, dt.date.day) +
         timeValue(dt.time.hour, dt.time.minute, dt.time.second, dt.time.millisecond);
}

CivilDateTime civilDateTime(double x) {
  double day = std::floor(x);
  long long ms = std::llround((x - day) * static_cast<double>(kMillisecondsPerDay));
  // Rounding can reach a full day: 5.9999999999 gives 86400000 ms, which becomes 00:00:00.000 of
  // day 6.
  if (ms >= kMillisecondsPerDay) {
    ms -= kMillisecondsPerDay;
    day += 1;
  }
  CivilDateTime out;
  out.date = civilFromDays(static_cast<long>(day) - kUnixEpochOnScale);
  out.time.millisecond = static_cast<int>(ms % 1000);
  out.time.second = static_cast<int>(ms / 1000 % 60);
  out.time.minute = static_cast<int>(ms / 60000 % 60);
  out.time.hour = static_cast<int>(ms / 3600000);
  return out;
}

// Uses floor without millisecond rounding, so a value within half a millisecond of midnight keeps
// the earlier date here while civilDateTime gives the next one.
CivilDate civilDate(double x) { return civilFromDays(static_cast<long>(std::floor(x)) - kUnixEpochOnScale); }

double wholeDay(double x) { return std::floor(x); }

double timeOfDay(double x) { return x - std::floor(x); }

int dayOfWeek(double x) {
  // The origin, 30 December 1899, was a Saturday.
  const long d = static_cast<long>(std::floor(x));
  // The second % 7 lifts negative remainders: d = -7 gives -1, then 6 (Saturday).
  return static_cast<int>(((d + 6) % 7 + 7) % 7);
}

long double julianDateFromUtc(double utc) { return kJulianDateOfScaleOrigin + utc; }

double utcFromLocal(double local, long double zoneHours) { return static_cast<double>(local - zoneHours / 24.0L); }

double localFromUtc(double utc, long double zoneHours) { return static_cast<double>(utc + zoneHours / 24.0L); }

} // namespace korvane
