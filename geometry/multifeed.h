#pragma once
// Where the second converter of a multi-feed dish sits relative to the
// central one, from the two satellites' azimuth and elevation and the dish's
// focal length.

#include "geometry/satellite_catalogue.h"

#include <optional>
#include <string>

namespace korvane {

struct MultiFeedResult {
  long double h = 0; // horizontal offset, mm, rounded to hundredths
  long double v = 0; // vertical offset, mm, rounded to hundredths
  std::string hText; // the "X:" value
  std::string vText; // the "Y:" value
  long wholeH = 0;   // the offsets rounded to whole mm (from the unrounded values)
  long wholeV = 0;
  long distanceMm = 0; // from the central converter to the feed's place, whole mm
};

// The calculation for a centre and a feed row from their look angles.
// `focusField` is the field value (rounded to an integer, ties to even).
MultiFeedResult multiFeed(const SatelliteEntry &centre, const SatelliteEntry &feed, long double focusField,
                           char separator);

// The same for rows chosen by identity; empty when either is missing or not a
// row ("Please select satellite first").
std::optional<MultiFeedResult> multiFeed(const SatelliteCatalogue &catalogue, std::optional<int> centreId,
                                          std::optional<int> feedId, long double focusField, char separator);

} // namespace korvane
