#include "geometry/satellite_entry.h"

#include <charconv>
#include <cstdio>

namespace korvane {
namespace {

int cellInteger(const std::string &text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return 0;
  return value;
}

bool isWest(const SatelliteEntry &row) { return row.cells[kHemisphereCell] == "W"; }

} // namespace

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

long double satellitePosition(const SatelliteEntry &row) {
  const long double position = cellInteger(row.cells[kDegreesCell]) + cellInteger(row.cells[kTenthsCell]) / 10.0L;
  return isWest(row) ? -position : position;
}

std::string positionCode(const SatelliteEntry &row) {
  int n = cellInteger(row.cells[kDegreesCell]) * 10 + cellInteger(row.cells[kTenthsCell]);
  if (isWest(row))
    n = 3600 - n;
  // Always four digits, so that every position names a file of the same form.
  char text[16];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}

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
