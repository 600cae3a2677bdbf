#pragma once
// The sun passing behind a geostationary satellite as seen from the site.
//
// Twice a year, for some days around the dates on which the sun's declination
// equals the satellite's apparent declination from the site, the sun crosses
// the satellite's direction near the moment its hour angle matches the
// satellite's. For each day on which it comes within kSunTransitLimit degrees
// the list gives the minute of closest approach and the separation then.

#include "sun/date_time.h"
#include "sun/site_location.h"

#include <vector>

namespace korvane {

inline constexpr double kSunTransitLimit = 2.0; // degrees

// A direction in the site's sky: azimuth from north through east (any value,
// taken modulo 360, so -19.56 is 340.44), elevation above the horizon.
struct SkyDirection {
  double azimuth = 0;
  double elevation = 0;
};

struct SunTransit {
  double minute = 0;     // local date-time of the closest whole minute
  double separation = 0; // degrees between the sun and the satellite then
};

// The great-circle angle between two directions, degrees in [0, 180].
double angularSeparation(const SkyDirection &a, const SkyDirection &b);

// The declination of a direction of the site's sky (degrees).
double apparentDeclination(const SkyDirection &d, double latitude);

// Given: the satellite's direction from the site (the look angles), the site,
//   the zone in hours east of UTC, and the first local day (any date-time of
//   it; only the day counts).
// Returned: the days from that day up to (not including) the same date a year
//   later on which the sun comes within kSunTransitLimit degrees of the
//   satellite, in date order, each with the whole local minute of the closest
//   approach (sun positions from SunPosition at the start of each minute) and
//   the separation then. Empty for a satellite below the horizon.
// Notes: a day is looked at minute by minute only when the sun's declination
//   that day lies within the limit (plus its day's change) of the
//   satellite's apparent declination, since no separation can be smaller than
//   the difference of the declinations; that leaves a few weeks a year.
std::vector<SunTransit> sunTransits(const SkyDirection &satellite, const SiteLocation &site, double zoneHours,
                                    DateTime fromDay);

} // namespace korvane
