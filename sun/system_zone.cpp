#include "sun/system_zone.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace korvane {

namespace {

struct ZoneState {
  long offsetSeconds; // seconds east of UTC
  bool daylight;
  bool operator==(const ZoneState &) const = default;
};

ZoneState zoneStateAt(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_gmtoff, tm.tm_isdst > 0};
}

std::time_t unixTimeOfDate(int year, int month, int day) {
  return static_cast<std::time_t>(DateTime::fromCivil(year, month, day).unixSeconds());
}

struct Transition {
  std::time_t at; // first second of the new state
  ZoneState before, after;
};

// Transition rule of a change, on the local clock in force before it.
TransitionRule ruleOf(const Transition &tr) {
  const double local = DateTime::fromUnixSeconds(static_cast<double>(tr.at + tr.before.offsetSeconds)).days();
  const CivilDateTime c = civilDateTime(local);
  TransitionRule r;
  r.year = c.date.year;
  r.month = c.date.month;
  r.day = c.date.day;
  r.dayOfWeek = dayOfWeek(local);
  r.hour = c.time.hour;
  r.minute = c.time.minute;
  r.second = c.time.second;
  return r;
}

} // namespace

TimeZoneRule systemZoneRule(int year) {
  tzset();
  const std::time_t begin = unixTimeOfDate(year, 1, 1);
  const std::time_t end = unixTimeOfDate(year + 1, 1, 1);
  std::vector<Transition> changes;
  ZoneState state = zoneStateAt(begin);
  for (std::time_t t = begin; t < end;) {
    const std::time_t next = t + 86400 < end ? t + 86400 : end;
    const ZoneState nextState = zoneStateAt(next);
    if (!(nextState == state)) {
      // The first second of the new state lies in (t, next].
      std::time_t lo = t, hi = next;
      while (hi - lo > 1) {
        const std::time_t mid = lo + (hi - lo) / 2;
        if (zoneStateAt(mid) == state)
          lo = mid;
        else
          hi = mid;
      }
      changes.push_back({hi, state, zoneStateAt(hi)});
      state = zoneStateAt(hi);
      t = hi;
      continue;
    }
    t = next;
  }

  TimeZoneRule rule;
  const Transition *into = nullptr, *outOf = nullptr;
  for (const Transition &c : changes) {
    if (!c.before.daylight && c.after.daylight)
      into = into ? nullptr : &c;
    else if (c.before.daylight && !c.after.daylight)
      outOf = outOf ? nullptr : &c;
  }
  if (changes.size() == 2 && into && outOf && into->before.offsetSeconds == outOf->after.offsetSeconds) {
    const long standard = into->before.offsetSeconds;
    rule.biasMinutes = static_cast<int>(-standard / 60);
    rule.daylightBiasMinutes = static_cast<int>(-(into->after.offsetSeconds - standard) / 60);
    rule.daylightDate = ruleOf(*into);
    rule.standardDate = ruleOf(*outOf);
    return rule;
  }
  rule.biasMinutes = static_cast<int>(-zoneStateAt(end - 1).offsetSeconds / 60);
  return rule;
}

int systemZoneBiasMinutes(DateTime x) { return zoneBiasMinutes(systemZoneRule(x.civilDate().year), x); }

SystemClockReading readSystemClock() {
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  tzset();
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  SystemClockReading out;
  const double fraction = static_cast<double>(ts.tv_nsec) / 86400e9;
  out.nowUtc = DateTime::fromUnixSeconds(static_cast<double>(ts.tv_sec)).plusDays(fraction);
  out.nowLocal = DateTime::fromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec)
                     .plusDays(fraction);
  out.zoneOffsetSeconds = tm.tm_gmtoff;
  return out;
}

long systemZoneOffsetSeconds(DateTime utc) {
  tzset();
  // To the nearest second: a whole second on the scale may sit a hair below.
  const double seconds = std::round(utc.unixSeconds());
  return zoneStateAt(static_cast<std::time_t>(seconds)).offsetSeconds;
}

} // namespace korvane
