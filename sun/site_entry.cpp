#include "sun/site_entry.h"

#include <algorithm>
#include <cmath>

namespace korvane {

CoordinateProblem coordinateProblem(double degrees, double minutes, double limit) {
  if (!(degrees >= 0 && degrees <= limit))
    return CoordinateProblem::Degrees;
  if (!(minutes >= 0 && minutes < 60))
    return CoordinateProblem::Minutes;
  if (!(degrees + minutes / 60 <= limit))
    return CoordinateProblem::Total;
  return CoordinateProblem::None;
}

FieldCoordinate fieldCoordinate(double signedDegrees) {
  const double a = std::fabs(signedDegrees);
  FieldCoordinate c;
  c.negative = std::signbit(signedDegrees) && a > 0;
  c.degrees = std::floor(a);
  // A ten-thousandth of a minute: finer than any source gives, and it drops
  // the binary noise of the subtraction (52.52 - 52 is not quite 0.52).
  c.minutes = std::round((a - c.degrees) * 60 * 1e4) / 1e4;
  if (c.minutes >= 60) {
    c.degrees += 1;
    c.minutes = 0;
  }
  return c;
}

SiteFields siteFieldsFromDegrees(double latitudeNorth, double longitudeEast) {
  const FieldCoordinate lat = fieldCoordinate(latitudeNorth);
  const FieldCoordinate lon = fieldCoordinate(longitudeEast);
  SiteFields f;
  f.latitudeDegrees = lat.degrees;
  f.latitudeMinutes = lat.minutes;
  f.south = lat.negative;
  f.longitudeDegrees = lon.degrees;
  f.longitudeMinutes = lon.minutes;
  f.west = lon.negative;
  return f;
}

namespace {

// Whole degrees and minutes with the minutes' overflow carried and the whole
// held within the limit.
void carry(int degrees, int minutes, double limit, double &outDegrees, double &outMinutes) {
  long long total = static_cast<long long>(std::max(degrees, 0)) * 60 + std::max(minutes, 0);
  total = std::min(total, static_cast<long long>(limit) * 60);
  outDegrees = static_cast<double>(total / 60);
  outMinutes = static_cast<double>(total % 60);
}

// One stored coordinate: hemisphere, degrees and minutes in range.
void normalise(int &degrees, int &minutes, int &hemisphere, int limit) {
  if (hemisphere != 0 && hemisphere != 1)
    hemisphere = 0;
  long long d = degrees;
  if (d < 0) {
    d = -d;
    hemisphere = 1 - hemisphere;
  }
  degrees = static_cast<int>(std::min<long long>(d, limit));
  minutes = std::clamp(minutes, 0, 59);
  if (degrees == limit)
    minutes = 0;
}

} // namespace

SiteFields siteFieldsOf(const SiteFieldValues &v) {
  SiteFields f;
  carry(v.latitudeDegrees, v.latitudeMinutes, kLatitudeLimit, f.latitudeDegrees, f.latitudeMinutes);
  f.south = v.latitudeHemisphere == 1;
  carry(v.longitudeDegrees, v.longitudeMinutes, kLongitudeLimit, f.longitudeDegrees, f.longitudeMinutes);
  f.west = v.longitudeHemisphere == 1;
  return f;
}

StoredSite normaliseStoredSite(const StoredSite &stored) {
  StoredSite s = stored;
  normalise(s.lat, s.latm, s.n, static_cast<int>(kLatitudeLimit));
  normalise(s.lon, s.lonm, s.e, static_cast<int>(kLongitudeLimit));
  return s;
}

} // namespace korvane
