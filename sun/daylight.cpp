#include "sun/daylight.h"

#include "sun/date_time.h"

#include <cmath>

namespace korvane {
namespace {

constexpr long long kMillisecondsPerDay = 86400000LL;

// The clock time in whole milliseconds after midnight; a time that rounds to
// 24:00 is the next midnight, 0.
long long clockMilliseconds(double x) {
  const long long ms = std::llround(timeOfDay(x) * static_cast<double>(kMillisecondsPerDay));
  return ms >= kMillisecondsPerDay ? ms - kMillisecondsPerDay : ms;
}

} // namespace

bool inDaylight(double clockTime, const Daylight &daylight) {
  const long long t = clockMilliseconds(clockTime);
  if (daylight.sunrise && daylight.sunset) {
    const long long rise = clockMilliseconds(*daylight.sunrise);
    const long long set = clockMilliseconds(*daylight.sunset);
    if (rise > set)
      return t > rise || t < set; // the day runs past midnight
    return t > rise && t < set;
  }
  if (daylight.sunset)
    return t < clockMilliseconds(*daylight.sunset);
  if (daylight.sunrise)
    return t > clockMilliseconds(*daylight.sunrise);
  return daylight.visibility == SunVisibility::PolarDay;
}

} // namespace korvane
