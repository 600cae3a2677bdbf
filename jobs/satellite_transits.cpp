/*
 * Finds the sun's passes behind a catalogue row by taking the row's look angles from the site and
 * handing them to sunTransits.
 */
#include "jobs/satellite_transits.h"

#include "geometry/look_angles.h"

namespace korvane {

std::optional<std::vector<SunTransit>> satelliteTransits(const SiteLocation &site, const SatelliteEntry &row,
                                                         double zoneHours, DateTime fromDay) {
  LookSite look;
  look.latitudeNorth = site.LatitudeNorth;
  look.longitudeEast = site.LongitudeEast;
  look.southSelector = site.LatitudeNorth < 0;
  const LookAngles angles = lookAnglesOfRow(look, row);
  // The negated test sends a NaN elevation to none as well, not only zero or below.
  if (!(angles.elevation > 0))
    return std::nullopt;
  return sunTransits({angles.azimuth, angles.elevation}, site, zoneHours, fromDay);
}

} // namespace korvane
