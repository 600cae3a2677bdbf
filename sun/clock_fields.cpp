#include "sun/clock_fields.h"

#include "common/numbers.h"

#include <cmath>
#include <limits>

namespace korvane {

int zoneFromField(long double fieldValue) {
  const long double r = roundHalfEven(fieldValue);
  if (!(r == r))
    return 0;
  constexpr long double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(r < lo ? lo : r > hi ? hi : r);
}

bool zoneFieldChangesZone(long double oldValue, long double newValue) {
  return zoneFromField(oldValue) != zoneFromField(newValue);
}

double localTimeFromUtc(double utcTimeOfDay, int zoneHours) {
  return timeOfDay(static_cast<double>(zoneHours / 24.0L + utcTimeOfDay));
}

double utcTimeFromLocalNow(double nowLocal, int zoneHours) {
  return timeOfDay(static_cast<double>(nowLocal - zoneHours / 24.0L));
}

double utcTimeFromSntpAnswer(double answerLocal, int zoneHours) {
  return timeOfDay(static_cast<double>(timeOfDay(answerLocal) - zoneHours / 24.0L));
}

int startupZone(int baseBiasMinutes, bool daylightInEffect) {
  return baseBiasMinutes / -60 + (daylightInEffect ? 1 : 0);
}

double observationMoment(double date, double localTimeOfDay) { return wholeDay(date) + localTimeOfDay; }

} // namespace korvane
