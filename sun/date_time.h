#pragma once
// The system's date-time scale: days since 30 December 1899, 0 h, as a double,
// the fraction being the time of day. The scale itself carries no zone: a value
// is either a local clock time or a UTC time, and every function here says
// which it takes. The zone (hours east of UTC) stays with the clock layer and
// is passed in explicitly.
//
// Whole days are taken with floor(), so the helpers are meant for dates from
// 1900 on; earlier dates (negative values) follow the proleptic Gregorian
// calendar with the fraction always counted forwards from midnight.

#include <compare>

namespace korvane {

// Julian date of the scale's origin, 30 December 1899, 0 h.
inline constexpr long double kJulianDateOfScaleOrigin = 2415018.5L;
// Julian date of the standard epoch J2000.0, 1 January 2000, 12 h, and the
// days of a Julian century.
inline constexpr long double kJulianDateJ2000 = 2451545.0L;
inline constexpr long double kDaysPerJulianCentury = 36525.0L;
// The same two moments as modified Julian dates (the Julian date less
// 2400000.5): 15018 and 51544.5.
inline constexpr long double kModifiedJulianDateOfScaleOrigin = kJulianDateOfScaleOrigin - 2400000.5L;
inline constexpr long double kModifiedJulianDateJ2000 = kJulianDateJ2000 - 2400000.5L;
static_assert(kModifiedJulianDateOfScaleOrigin == 15018 && kModifiedJulianDateJ2000 == 51544.5L);
// Unix time's origin, 1 January 1970, 0 h UTC (Julian date 2440587.5), as a
// day of the scale.
inline constexpr long kUnixEpochOnScale = 25569;
static_assert(kJulianDateOfScaleOrigin + kUnixEpochOnScale == 2440587.5L);
inline constexpr double kSecondsPerDay = 86400.0;

// Julian centuries since J2000.0 of a Julian date.
constexpr long double julianCenturiesSinceJ2000(long double jd) {
  return (jd - kJulianDateJ2000) / kDaysPerJulianCentury;
}

struct CivilDate {
  int year = 1899;
  int month = 12; // 1..12
  int day = 30;   // 1..31
};

struct ClockTime {
  int hour = 0;        // 0..23
  int minute = 0;      // 0..59
  int second = 0;      // 0..59
  int millisecond = 0; // 0..999
};

struct CivilDateTime {
  CivilDate date;
  ClockTime time;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// Days since the origin for a civil date (proleptic Gregorian calendar).
double dateValue(int year, int month, int day);
// Fraction of a day for a clock time.
double timeValue(int hour, int minute, int second, int millisecond = 0);
double dateTimeValue(const CivilDateTime &dt);

// The civil date and clock time of x, rounded to the nearest millisecond (a
// time that rounds to 24:00 moves to 0:00 of the next day).
CivilDateTime civilDateTime(double x);
CivilDate civilDate(double x);

// The midnight that starts the day of x, and the time of day of x. A negative
// sum such as 0.1 - 0.2 wraps to the previous day's clock time (0.9).
double wholeDay(double x);
double timeOfDay(double x);

// Day of the week of x, 0 = Sunday .. 6 = Saturday.
int dayOfWeek(double x);

// Astronomical Julian date of an instant given on the scale in UTC.
long double julianDateFromUtc(double utc);

// Moving between the local clock and UTC with a zone in hours east of UTC:
// UTC = local - zone/24, local = UTC + zone/24. Whole date-times, no wrapping.
double utcFromLocal(double local, long double zoneHours);
double localFromUtc(double utc, long double zoneHours);

// A date or date-time on the scale, as it crosses from one part of the
// program to another: the days since the origin, the fraction the time of
// day. Like the scale it carries no zone; the name of the value says whether
// it is local or UTC. Formulas take days() and work on plain numbers.
class DateTime {
public:
  constexpr DateTime() = default;

  static constexpr DateTime fromDays(double days) { return DateTime(days); }
  static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0) {
    return DateTime(dateValue(year, month, day) + timeValue(hour, minute, second, millisecond));
  }
  static DateTime fromCivil(const CivilDateTime &dt) { return DateTime(dateTimeValue(dt)); }
  static DateTime fromJulianDate(long double jd) {
    return DateTime(static_cast<double>(jd - kJulianDateOfScaleOrigin));
  }
  static DateTime fromUnixSeconds(double seconds) { return DateTime(seconds / kSecondsPerDay + kUnixEpochOnScale); }

  constexpr double days() const { return days_; }
  // The midnight that starts the day, and the time of day as a fraction.
  DateTime day() const { return DateTime(korvane::wholeDay(days_)); }
  double timeOfDay() const { return korvane::timeOfDay(days_); }
  CivilDateTime civil() const { return civilDateTime(days_); }
  CivilDate civilDate() const { return korvane::civilDate(days_); }
  int dayOfWeek() const { return korvane::dayOfWeek(days_); }

  long double julianDate() const { return kJulianDateOfScaleOrigin + days_; }
  long double modifiedJulianDate() const { return kModifiedJulianDateOfScaleOrigin + days_; }
  double unixSeconds() const { return (days_ - kUnixEpochOnScale) * kSecondsPerDay; }

  // The same instant on another clock, zone in hours east of UTC.
  DateTime utcFromLocal(long double zoneHours) const { return DateTime(korvane::utcFromLocal(days_, zoneHours)); }
  DateTime localFromUtc(long double zoneHours) const { return DateTime(korvane::localFromUtc(days_, zoneHours)); }

  DateTime plusDays(double days) const { return DateTime(days_ + days); }

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
  constexpr explicit DateTime(double days) : days_(days) {}
  double days_ = 0;
};

} // namespace korvane
