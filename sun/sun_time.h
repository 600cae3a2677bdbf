#pragma once
// TSunTime: sunrise, sunset and solar noon of one calendar day for a site and
// a time zone, computed on demand and kept until an input changes.

#include "sun/angle.h"
#include "sun/sun_events.h"

#include <functional>
#include <optional>

namespace korvane {

class TSunTime {
public:
  // Bias in minutes (UTC = local + bias) of the system zone at a local instant.
  using ZoneBiasSource = std::function<int(DateTime localInstant)>;

  // Date := today and the system zone loaded (UseSysTimeZone true).
  TSunTime();
  // The same for a given day and zone source; no clock or zone is read.
  TSunTime(DateTime date, ZoneBiasSource zoneSource);

  TSunTime(const TSunTime &) = delete;
  TSunTime &operator=(const TSunTime &) = delete;

  DateTime Date() const { return date_; }
  // Another day only: Date := that day's midnight; with UseSysTimeZone the zone
  // is reloaded for it. Another time of the same day changes nothing.
  void setDate(DateTime x);

  long double TimeZone() const { return zone_; }
  // Accepted only when it differs and lies in [-12, 14], the zones clocks
  // keep; then UseSysTimeZone goes off. Other values are ignored and the
  // previous zone stays.
  void setTimeZone(long double z);

  bool UseSysTimeZone() const { return useSysZone_; }
  // Switching on loads the system zone for Date; switching off keeps the zone.
  void setUseSysTimeZone(bool b);

  TLatitude &Latitude() { return latitude_; }
  const TLatitude &Latitude() const { return latitude_; }
  TLongitude &Longitude() { return longitude_; }
  const TLongitude &Longitude() const { return longitude_; }
  // Copy another angle's decimal degrees into the owned one.
  void setLatitude(const TAngle &a) { latitude_.assign(a); }
  void setLongitude(const TAngle &a) { longitude_.assign(a); }

  // Local to TimeZone; none in polar day or night.
  std::optional<double> Sunrise() const { return events().sunrise; }
  std::optional<double> Sunset() const { return events().sunset; }
  double Noon() const { return events().noon; }
  // Polar day or night when sunrise or sunset is none.
  SunVisibility Visibility() const { return events().visibility; }

  // True while the results match the inputs.
  bool Computed() const { return computed_; }

private:
  const SunEvents &events() const;
  void loadSystemZone();

  DateTime date_;
  long double zone_ = 0;
  bool useSysZone_ = false;
  TLatitude latitude_;
  TLongitude longitude_;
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
void driveSunTime(TSunTime &sun, const SunTimeFields &fields);

} // namespace korvane
