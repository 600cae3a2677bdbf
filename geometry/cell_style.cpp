#include "geometry/cell_style.h"

#include "common/numbers.h"

#include <cmath>

namespace korvane {
namespace {

long long milliseconds(double timeOfDay) { return std::llround(timeOfDay * 86400000.0); }

} // namespace

bool inDaylight(double timeOfDay, const TDaylight &daylight) {
  switch (daylight.visibility) {
  case SunVisibility::PolarDay:
    return true;
  case SunVisibility::PolarNight:
    return false;
  case SunVisibility::RisesAndSets:
    break;
  }
  if (!daylight.sunrise || !daylight.sunset)
    return false;
  const long long t = milliseconds(timeOfDay);
  const long long rise = milliseconds(*daylight.sunrise);
  const long long set = milliseconds(*daylight.sunset);
  if (rise < set)
    return t > rise && t < set;
  return t > rise || t < set; // the day runs past midnight
}

TCellStyle catalogueCellStyle(int cell, std::optional<long double> elevation, std::optional<double> sunTime,
                              const TDaylight &daylight) {
  if (!elevation || !(*elevation > 0))
    return {kSilver, kWhite, CellFont::ListDefault};
  switch (cell) {
  case kNameCell:
    return {kTeal, std::nullopt, CellFont::BoldTahoma};
  case kAzimuthCell:
  case kElevationCell:
  case kRotationCell:
    return {kNavy, kSkyBlue, CellFont::ListDefault};
  case kViewCell:
    return {kBlue, std::nullopt, CellFont::BoldTahoma};
  case kSunTimeCell:
    if (sunTime && inDaylight(*sunTime, daylight))
      return {kNavy, kYellow, CellFont::ListDefault};
    return {kWhite, kGrey, CellFont::ListDefault};
  default:
    return {};
  }
}

std::optional<long double> rowElevation(const TSatelliteEntry &row, char separator) {
  long double value = 0;
  if (!parseNumber(row.cells[kElevationCell], value, separator))
    return std::nullopt;
  return value;
}

} // namespace korvane
