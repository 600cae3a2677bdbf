#include "sun/sun_time.h"

#include "common/numbers.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/system_zone.h"

#include <cmath>

namespace korvane {

SunTime::SunTime() : SunTime(readSystemClock().nowLocal, systemZoneBiasMinutes) {}

SunTime::SunTime(DateTime date, ZoneBiasSource zoneSource) : date_(date.day()), zoneSource_(std::move(zoneSource)) {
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

void SunTime::setLatitude(const Latitude &a) {
  if (a == latitude_)
    return;
  latitude_ = a;
  computed_ = false;
}

void SunTime::setLongitude(const Longitude &a) {
  if (a == longitude_)
    return;
  longitude_ = a;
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
  // Each field replaces its part of the angle held so far (the seconds stay
  // as they were), as the component's own setters would.
  sun.setLatitude(sun.latitude()
                      .withDegrees(wordFromField(f.latitudeDegrees))
                      .withMinutes(wordFromField(f.latitudeMinutes))
                      .withDir(f.south ? LatitudeDir::dSouth : LatitudeDir::dNorth));
  sun.setLongitude(sun.longitude()
                       .withDegrees(wordFromField(f.longitudeDegrees))
                       .withMinutes(wordFromField(f.longitudeMinutes))
                       .withDir(f.west ? LongitudeDir::dWest : LongitudeDir::dEast));
  sun.setTimeZone(zoneFromField(f.zone));
  sun.setDate(f.date);
}

} // namespace korvane
