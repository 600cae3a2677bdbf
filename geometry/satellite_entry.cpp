/*
 * Turns a catalogue row's stored numbers into the texts its list cells show. The labels are
 * assembled from those cell texts, so they follow the cells' formatting. The view-link address
 * depends on the row's stable identity.
 */
#include "geometry/satellite_entry.h"

#include "geometry/look_angles.h"

#include <cstdlib>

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
  // Folds any minute into 0..1439, including negatives: -1 becomes 1439, which shows "23:59", and
  // 1500 becomes 60, which shows "1:00".
  const int m = ((*minute % 1440) + 1440) % 1440;
  std::string text = std::to_string(m / 60);
  text += ':';
  // Hours are left unpadded. Minutes always take two digits, tens then units.
  text += static_cast<char>('0' + m % 60 / 10);
  text += static_cast<char>('0' + m % 10);
  return text;
}

std::string SatelliteEntry::cell(int index, char separator) const {
  // The absolute value gives west positions the same digits as east: -8 yields degrees "0" and
  // tenths "8", with hemisphere "W".
  const int tenths = std::abs(position.tenthsEast());
  switch (index) {
  case kNameCell:
    return name;
  case kHemisphereCell:
    return position.isWest() ? "W" : "E";
  case kDegreesCell:
    return std::to_string(tenths / 10);
  case kTenthsCell:
    return std::to_string(tenths % 10);
  case kAzimuthCell:
    return hundredthsText(static_cast<double>(angles.azimuth), separator);
  case kElevationCell:
    return hundredthsText(static_cast<double>(angles.elevation), separator);
  case kChartPageCell:
    return chartPage;
  case kSecondChartPageCell:
    return "0";
  case kRotationCell:
    return hundredthsText(static_cast<double>(angles.rotation), separator);
  case kViewCell:
    return "View...";
  case kSunTimeCell:
    return sunMinuteText(angles.sunMinute);
  default:
    return {};
  }
}

long double satellitePosition(const SatelliteEntry &row) { return row.position.degreesEast(); }

std::string positionCode(const SatelliteEntry &row) { return row.position.code(); }

std::string displayLabel(const SatelliteEntry &row) {
  return row.name + " " + row.cell(kDegreesCell) + "." + row.cell(kTenthsCell) + " " + row.cell(kHemisphereCell);
}

std::string positionLabel(const SatelliteEntry &row) {
  return row.cell(kDegreesCell) + "." + row.cell(kTenthsCell) + row.cell(kHemisphereCell);
}

std::string viewLinkAddress(const SatelliteEntry &row) {
  // Matched by identity, so the special page stays with the same satellite after any re-sort.
  if (row.id == kMakerLinkedRowId)
    return std::string(kMakerSiteRoot) + kMakerTransponderPath;
  return row.chartPage;
}

} // namespace korvane
