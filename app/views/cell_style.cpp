#include "app/views/cell_style.h"

namespace korvane {

CellStyle catalogueCellStyle(int cell, std::optional<long double> elevation, std::optional<double> sunTime,
                              const Daylight &daylight) {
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

} // namespace korvane
