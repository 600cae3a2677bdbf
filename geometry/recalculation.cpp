#include "geometry/recalculation.h"

#include "geometry/catalogue_angles.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/sun_azimuth_time.h"
#include "sun/sun_position.h"

#include <cmath>

namespace korvane {

std::string sunTimeCellText(double timeOfDay) {
  // The search gives whole minutes; a time read back from its text may sit a
  // hair below one.
  long minutes = static_cast<long>(std::floor(timeOfDay * 1440.0 + 1e-6));
  minutes = ((minutes % 1440) + 1440) % 1440;
  std::string text = std::to_string(minutes / 60);
  text += ':';
  text += static_cast<char>('0' + minutes % 60 / 10);
  text += static_cast<char>('0' + minutes % 10);
  return text;
}

TLookSite lookSite(const RecalculationInput &input) {
  const TPreciseSite s = preciseSiteLocation(input.site);
  return {s.latitudeNorth, s.longitudeEast, input.site.south};
}

RecalculationResult recalculate(SatelliteCatalogue &catalogue, TSunTime &sunTime, const RecalculationInput &in) {
  RecalculationResult r;
  r.site = siteLocation(in.site);
  r.localDateTime = observationMoment(in.date, in.localTimeOfDay);
  r.zone = zoneFromField(in.zoneField);

  // The look angles of every row, then the minute at which the sun stands at
  // each row's rounded azimuth. The day's sun positions are the same for all
  // rows, so they are computed once.
  const std::vector<TLookAngles> angles = applyLookAngles(catalogue, lookSite(in), in.separator);
  const SunDay day(in.date, r.site, r.zone);
  for (int id : catalogue.displayOrder()) {
    const double azimuth = angles[static_cast<size_t>(id)].azimuth;
    r.lastSatelliteAzimuth = azimuth;
    const std::optional<double> at = SunAzimuthTime(day, azimuth);
    catalogue.setComputedCell(id, kSunTimeCell, at ? sunTimeCellText(*at) : std::string());
  }

  // Sunrise and sunset from the sun-time component, driven by the same fields.
  SunTimeFields fields;
  fields.latitudeDegrees = in.site.latitudeDegrees;
  fields.latitudeMinutes = in.site.latitudeMinutes;
  fields.south = in.site.south;
  fields.longitudeDegrees = in.site.longitudeDegrees;
  fields.longitudeMinutes = in.site.longitudeMinutes;
  fields.west = in.site.west;
  fields.zone = in.zoneField;
  fields.date = in.date;
  driveSunTime(sunTime, fields);
  if (auto rise = sunTime.Sunrise()) {
    r.sunrise = timeOfDay(*rise);
    r.sunriseAzimuth = SunAzimuth(*rise, r.site, r.zone);
  }
  if (auto set = sunTime.Sunset()) {
    r.sunset = timeOfDay(*set);
    r.sunsetAzimuth = SunAzimuth(*set, r.site, r.zone);
  }
  r.sunAzimuth = SunAzimuth(r.localDateTime.days(), r.site, r.zone);
  return r;
}

} // namespace korvane
