#include "geometry/recalculation.h"

#include "geometry/catalogue_angles.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/sun_azimuth_time.h"
#include "sun/sun_position.h"

#include <cmath>

namespace korvane {

std::string sunTimeCellText(double timeOfDay) {
  // A whole minute's time of day, summed from other fractions of a day, may
  // sit a hair below the minute.
  return sunMinuteText(static_cast<int>(std::floor(timeOfDay * 1440.0 + 1e-6)));
}

LookSite lookSite(const RecalculationInput &input) {
  const PreciseSite s = preciseSiteLocation(input.site);
  return {s.latitudeNorth, s.longitudeEast, input.site.south};
}

RecalculationResult recalculate(SatelliteCatalogue &catalogue, SunTime &sunTime, const RecalculationInput &in) {
  RecalculationResult r;
  r.site = siteLocation(in.site);
  r.localDateTime = observationMoment(in.date, in.localTimeOfDay);
  r.zone = zoneFromField(in.zoneField);

  // The look angles of every row, then the minute at which the sun stands at
  // each row's rounded azimuth. The day's sun positions are the same for all
  // rows, so they are computed once.
  const std::vector<LookAngles> angles = applyLookAngles(catalogue, lookSite(in));
  const SunDay day(in.date, r.site, r.zone);
  for (int id : catalogue.displayOrder()) {
    const double azimuth = angles[static_cast<size_t>(id)].azimuth;
    r.lastSatelliteAzimuth = azimuth;
    const std::optional<double> at = sunAzimuthTime(day, azimuth);
    // The search answers the start of a whole minute.
    catalogue.setSunMinute(id, at ? std::optional<int>(static_cast<int>(std::lround(*at * 1440.0))) : std::nullopt);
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
  if (auto rise = sunTime.sunrise()) {
    r.sunrise = timeOfDay(*rise);
    r.sunriseAzimuth = sunAzimuth(*rise, r.site, r.zone);
  }
  if (auto set = sunTime.sunset()) {
    r.sunset = timeOfDay(*set);
    r.sunsetAzimuth = sunAzimuth(*set, r.site, r.zone);
  }
  r.sunAzimuth = sunAzimuth(r.localDateTime.days(), r.site, r.zone);
  return r;
}

} // namespace korvane
