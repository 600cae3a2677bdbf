#pragma once
// The observer site in signed decimal degrees, and its assembly from the site
// fields of the Site tab (whole degrees, minutes, hemisphere).

namespace korvane {

struct SiteLocation {
  double LatitudeNorth = 0; // degrees, north positive
  double LongitudeEast = 0; // degrees, east positive
};

// The site fields as the user typed them. The spin fields have no bounds and
// accept fractions and signs; the values enter unrounded.
struct SiteFields {
  double latitudeDegrees = 56;
  double latitudeMinutes = 46;
  bool south = false; // hemisphere box at "S"
  double longitudeDegrees = 37;
  double longitudeMinutes = 8;
  bool west = false; // hemisphere box at "W"
};

// degrees + minutes / 60, negated for "S" or "W"; no range checks.
inline SiteLocation siteLocation(const SiteFields &f) {
  const double lat = f.latitudeDegrees + f.latitudeMinutes / 60.0;
  const double lon = f.longitudeDegrees + f.longitudeMinutes / 60.0;
  return {f.south ? -lat : lat, f.west ? -lon : lon};
}

// The same sums in extended precision, the width in which the look angles
// work and a satellite's position (whole degrees + tenths / 10) is formed, so
// that a site and a position on the same longitude come out equal.
struct PreciseSite {
  long double latitudeNorth = 0;
  long double longitudeEast = 0;
};
inline PreciseSite preciseSiteLocation(const SiteFields &f) {
  const long double lat = f.latitudeDegrees + f.latitudeMinutes / 60.0L;
  const long double lon = f.longitudeDegrees + f.longitudeMinutes / 60.0L;
  return {f.south ? -lat : lat, f.west ? -lon : lon};
}

} // namespace korvane
