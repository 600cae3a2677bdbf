#include "geometry/catalogue_angles.h"

namespace korvane {

std::vector<TLookAngles> applyLookAngles(SatelliteCatalogue &catalogue, const TLookSite &site, char separator) {
  std::vector<TLookAngles> angles(static_cast<std::size_t>(catalogue.rowCount()));
  for (int id : catalogue.displayOrder()) {
    const TLookAngles a = lookAnglesOfRow(site, catalogue.row(id));
    TLookAngleCells cells = lookAngleCells(a, separator);
    catalogue.setComputedCell(id, kAzimuthCell, std::move(cells.azimuth));
    catalogue.setComputedCell(id, kElevationCell, std::move(cells.elevation));
    catalogue.setComputedCell(id, kRotationCell, std::move(cells.rotation));
    angles[static_cast<std::size_t>(id)] = a;
  }
  return angles;
}

} // namespace korvane
