#include "jobs/satellite_transits.h"

#include "geometry/look_angles.h"

namespace korvane {

std::optional<std::vector<SunTransit>> satelliteTransits(const TSiteLocation &site, const TSatelliteEntry &row,
                                                         double zoneHours, DateTime fromDay) {
  TLookSite look;
  look.latitudeNorth = site.LatitudeNorth;
  look.longitudeEast = site.LongitudeEast;
  look.southSelector = site.LatitudeNorth < 0;
  const TLookAngles angles = lookAnglesOfRow(look, row);
  if (!(angles.elevation > 0))
    return std::nullopt;
  return sunTransits({angles.azimuth, angles.elevation}, site, zoneHours, fromDay);
}

} // namespace korvane
