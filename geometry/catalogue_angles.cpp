#include "geometry/catalogue_angles.h"

namespace korvane {

std::vector<LookAngles> applyLookAngles(SatelliteCatalogue &catalogue, const LookSite &site) {
  const auto rows = static_cast<std::size_t>(catalogue.rowCount());
  std::vector<long double> positions(rows);
  for (std::size_t id = 0; id < rows; ++id)
    positions[id] = satellitePosition(catalogue.rows()[id]);
  std::vector<LookAngles> angles(rows);
  lookAnglesOf(site, positions, angles);
  for (int id : catalogue.displayOrder())
    catalogue.setLookAngles(id, angles[static_cast<std::size_t>(id)]);
  return angles;
}

} // namespace korvane
