#pragma once
// SunTime: sunrise, sunset and solar noon of one calendar day for a site and
// a time zone, computed on demand and kept until an input changes.

#include "sun/angle.h"
#include "sun/sun_events.h"

#include <functional>
#include <optional>

namespace korvane {

class SunTime {
public:
  // Bias in minutes (UTC = local + bias) of the system zone at a local instant.
  using ZoneBiasSource = std::function<int(DateTime localInstant)>;

  // Date := today and the system zone loaded (UseSysTimeZone true).
  SunTime();
  // The same for a given day and zone source; no clock or zone is read.
  SunTime(DateTime date, ZoneBiasSource zoneSource);

  SunTime(const SunTime &) = delete;
  SunTime &operator=(const SunTime &) = delete;

  DateTime date() const { return date_; }
  // Another day only: Date := that day's midnight; with UseSysTimeZone the zone
  // is reloaded for it. Another time of the same day changes nothing.
  void setDate(DateTime x);

  long double timeZone() const { return zone_; }
  // Accepted only when it differs and lies in [-12, 14], the zones clocks
  // keep; then UseSysTimeZone goes off. Other values are ignored and the
  // previous zone stays.
  void setTimeZone(long double z);

  bool useSysTimeZone() const { return useSysZone_; }
  // Switching on loads the system zone for Date; switching off keeps the zone.
  void setUseSysTimeZone(bool b);

  const Latitude &latitude() const { return latitude_; }
  const Longitude &longitude() const { return longitude_; }
  // A different angle makes the results stale; the same one keeps them.
  void setLatitude(const Latitude &a);
  void setLongitude(const Longitude &a);

  // Local to TimeZone; none in polar day or night.
  std::optional<double> sunrise() const { return events().sunrise; }
  std::optional<double> sunset() const { return events().sunset; }
  double noon() const { return events().noon; }
  // Polar day or night when sunrise or sunset is none.
  SunVisibility visibility() const { return events().visibility; }

  // True while the results match the inputs.
  bool computed() const { return computed_; }

private:
  const SunEvents &events() const;
  void loadSystemZone();

  DateTime date_;
  long double zone_ = 0;
  bool useSysZone_ = false;
  Latitude latitude_;
  Longitude longitude_;
  ZoneBiasSource zoneSource_;
  mutable bool computed_ = false;
  mutable SunEvents events_;
};

// The main window's drive of its sun-time component on every recalculation,
// in its order: latitude degrees, minutes, hemisphere; longitude degrees,
// minutes, hemisphere; zone; date. Degrees and minutes are rounded to integers
// (ties to even) and keep their low 16 bits; the zone is taken to the nearest
// quarter hour (ties to even).
struct SunTimeFields {
  long double latitudeDegrees = 0;
  long double latitudeMinutes = 0;
  bool south = false;
  long double longitudeDegrees = 0;
  long double longitudeMinutes = 0;
  bool west = false;
  long double zone = 0;
  DateTime date;
};
void driveSunTime(SunTime &sun, const SunTimeFields &fields);

} // namespace korvane
