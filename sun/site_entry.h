#pragma once
// What the six site fields accept, and how a site from elsewhere (a pasted
// pair, a city, the stored settings) becomes their values. Each coordinate is
// held as degrees and minutes, both not negative, and a hemisphere: latitude
// degrees 0 to 90, longitude degrees 0 to 180, minutes 0 to below 60, and
// degrees + minutes / 60 at most 90 or 180.

#include "sun/city_table.h"
#include "sun/site_location.h"

namespace korvane {

inline constexpr double kLatitudeLimit = 90;
inline constexpr double kLongitudeLimit = 180;

// What is wrong with a coordinate's degrees and minutes, if anything.
enum class CoordinateProblem {
  None,
  Degrees, // outside 0 to the limit
  Minutes, // outside 0 to below 60
  Total,   // degrees + minutes / 60 beyond the limit
};
CoordinateProblem coordinateProblem(double degrees, double minutes, double limit);

// A signed decimal-degree coordinate as a field pair: the whole degrees, the
// minutes to a ten-thousandth (about 20 cm on the ground) and whether it lies
// in the negative hemisphere (S or W). -33.8688 gives 33, 52.128 and true.
struct FieldCoordinate {
  double degrees = 0;
  double minutes = 0;
  bool negative = false;
};
FieldCoordinate fieldCoordinate(double signedDegrees);

// The six fields for a site in decimal degrees (north and east positive).
SiteFields siteFieldsFromDegrees(double latitudeNorth, double longitudeEast);

// The six fields for whole degrees and minutes with hemisphere indexes (a
// city pick, the autodetection). Minutes of 60 or more carry into the
// degrees, and a coordinate beyond the limit is held at it.
SiteFields siteFieldsOf(const SiteFieldValues &v);

// The site as the settings hold it: `lat`, `latm`, `n`, `lon`, `lonm`, `e`.
struct StoredSite {
  int lat = 56, latm = 46, n = 0;
  int lon = 37, lonm = 8, e = 0;
  bool operator==(const StoredSite &) const = default;
};

// The stored site with every value the fields would refuse replaced, as the
// dish sizes are at start: a hemisphere other than 0 or 1 becomes 0; negative
// degrees become their magnitude in the other hemisphere (what a minus sign
// typed into the degrees means); degrees beyond the limit become the limit;
// minutes become the nearest of 0 to 59, and 0 where the degrees are at the
// limit. Values within the ranges stay as they are.
StoredSite normaliseStoredSite(const StoredSite &stored);

} // namespace korvane
