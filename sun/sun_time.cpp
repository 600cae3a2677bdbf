#include "sun/sun_time.h"

#include "common/numbers.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/system_zone.h"

#include <cmath>

namespace korvane {

SunTime::SunTime() : SunTime(readSystemClock().nowLocal, systemZoneBiasMinutes) {}

SunTime::SunTime(DateTime date, ZoneBiasSource zoneSource) : date_(date.day()), zoneSource_(std::move(zoneSource)) {
  latitude_.setOnChange([this] { computed_ = false; });
  longitude_.setOnChange([this] { computed_ = false; });
  setUseSysTimeZone(true);
}

void SunTime::loadSystemZone() {
  if (zoneSource_)
    zone_ = -zoneSource_(date_) / 60.0L;
  computed_ = false;
}

void SunTime::setDate(DateTime x) {
  if (x.day() == date_)
    return;
  date_ = x.day();
  if (useSysZone_)
    loadSystemZone();
  computed_ = false;
}

void SunTime::setTimeZone(long double z) {
  if (z == zone_ || !zoneInRange(static_cast<double>(z)))
    return;
  zone_ = z;
  useSysZone_ = false;
  computed_ = false;
}

void SunTime::setUseSysTimeZone(bool b) {
  if (b == useSysZone_)
    return;
  useSysZone_ = b;
  if (b)
    loadSystemZone();
}

const SunEvents &SunTime::events() const {
  if (!computed_) {
    events_ = sunEventsForDay(date_, latitude_.decimalDegrees(), longitude_.decimalDegrees(), zone_);
    computed_ = true;
  }
  return events_;
}

namespace {

// A field value as the integer it is used as, kept to the low 16 bits of the
// unsigned word it is stored in.
std::uint16_t wordFromField(long double v) {
  const long double r = roundHalfEven(v);
  if (!std::isfinite(r) || std::fabs(r) > 2147483647.0L)
    return 0;
  return static_cast<std::uint16_t>(static_cast<long>(r));
}

} // namespace

void driveSunTime(SunTime &sun, const SunTimeFields &f) {
  sun.latitude().setDegrees(wordFromField(f.latitudeDegrees));
  sun.latitude().setMinutes(wordFromField(f.latitudeMinutes));
  sun.latitude().setDir(f.south ? LatitudeDir::dSouth : LatitudeDir::dNorth);
  sun.longitude().setDegrees(wordFromField(f.longitudeDegrees));
  sun.longitude().setMinutes(wordFromField(f.longitudeMinutes));
  sun.longitude().setDir(f.west ? LongitudeDir::dWest : LongitudeDir::dEast);
  sun.setTimeZone(zoneFromField(f.zone));
  sun.setDate(f.date);
}

} // namespace korvane
