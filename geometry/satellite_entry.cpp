#include "geometry/satellite_entry.h"

namespace korvane {

std::optional<double> RowAngles::sunTimeOfDay() const {
  if (!sunMinute)
    return std::nullopt;
  // Milliseconds over the day's, as every time of day on the day scale.
  return static_cast<double>(*sunMinute * 60000LL) / 86400000.0;
}

std::string sunMinuteText(std::optional<int> minute) {
  if (!minute)
    return {};
  const int m = ((*minute % 1440) + 1440) % 1440;
  std::string text = std::to_string(m / 60);
  text += ':';
  text += static_cast<char>('0' + m % 60 / 10);
  text += static_cast<char>('0' + m % 10);
  return text;
}

const std::string &SatelliteEntry::cell(int index) const {
  static const std::string none;
  if (index == kNameCell)
    return name;
  if (index < 0 || index >= kCatalogueCellCount)
    return none;
  return cells[static_cast<std::size_t>(index)];
}

long double satellitePosition(const SatelliteEntry &row) { return row.position.degreesEast(); }

std::string positionCode(const SatelliteEntry &row) { return row.position.code(); }

std::string displayLabel(const SatelliteEntry &row) {
  return row.name + " " + row.cells[kDegreesCell] + "." + row.cells[kTenthsCell] + " " + row.cells[kHemisphereCell];
}

std::string positionLabel(const SatelliteEntry &row) {
  return row.cells[kDegreesCell] + "." + row.cells[kTenthsCell] + row.cells[kHemisphereCell];
}

std::string viewLinkAddress(const SatelliteEntry &row) {
  if (row.id == kMakerLinkedRowId)
    return std::string(kMakerSiteRoot) + kMakerTransponderPath;
  return row.cells[kChartPageCell];
}

} // namespace korvane
