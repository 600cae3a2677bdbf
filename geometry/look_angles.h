#pragma once
// Look angles of a geostationary position from an observer site: azimuth,
// elevation and converter (LNB) rotation, in degrees rounded to hundredths.
//
// The formulas are the classic flat-angle ones for a geostationary satellite
// (orbit radius 6.611 earth radii). Where a quotient of them has a zero
// divisor (a site on the equator, a satellite on the site's meridian, 90
// degrees of longitude away, or straight overhead) the functions return the
// limit of the formula as the position moves in from the visible side, or a
// defined value where no limit exists; they never return NaN or infinity. A
// longitude difference or latitude within 1e-9 degree of such a case counts
// as that case, so that the sums forming the site and the position, which
// round differently, do not decide it.

#include "geometry/satellite_entry.h"

#include <span>
#include <string>

namespace korvane {

// Ratio of the earth's radius to the radius of the geostationary orbit.
inline constexpr long double kEarthToOrbitRadius = 0.15126L;

// The site as the look-angle formulas take it.
struct LookSite {
  long double latitudeNorth = 0; // signed degrees, north positive
  long double longitudeEast = 0; // signed degrees, east positive
  // The latitude hemisphere selector reads "S". It, not the sign of the
  // latitude, chooses how the azimuth is counted.
  bool southSelector = false;
};

struct LookAngles {
  double azimuth = 0;   // degrees; "N" sites: from north through east, 0 to 360;
                        // "S" sites: -90 to +90, negative west of north
  double elevation = 0; // degrees above the horizon, negative below it
  double rotation = 0;  // converter rotation, degrees above -90 and at most 90
};

// Given the satellite's longitude in signed degrees (east positive), each
// returns its angle rounded to the nearest hundredth (ties to even).
//
// Azimuth: a = atan(tan(lon - sat) / sin(lat)); a + 180 under "N", a under "S".
//   Equator: the limit from the selector's hemisphere (90 east, 270 west under
//   "N"); 90 degrees away: the visible-side limit (90 east, 270 west); a
//   satellite overhead or at the antimeridian of an equator site: a = 0.
double satAzimuth(const LookSite &site, long double satelliteLongitude);
// Elevation: atan((c - k) / sqrt(1 - c^2)), c = cos(lon - sat) cos(lat).
//   Overhead: 90 (and -90 for the point beneath an equator site).
double satElevation(const LookSite &site, long double satelliteLongitude);
// Rotation: r = 90 - atan(tan(lat) / sin(sat - lon)), less 180 when above 90.
//   On the site's meridian (or its antimeridian) and at a pole: 0, the limit
//   from both sides.
double converterRotation(const LookSite &site, long double satelliteLongitude);

LookAngles lookAngles(const LookSite &site, long double satelliteLongitude);
// The look angles of a catalogue row's position.
LookAngles lookAnglesOfRow(const LookSite &site, const SatelliteEntry &row);

// The look angles of many positions (signed degrees, east positive) from one
// site, into out (as many as both hold): the same values as lookAngles, at a
// fraction of the cost. Each position is first worked out in double precision;
// where a value falls within a hair of a tie of the hundredths, or an angle
// near a case the formulas decide specially, the exact formulas decide.
void lookAnglesOf(const LookSite &site, std::span<const long double> longitudes, std::span<LookAngles> out);

// The texts the recalculation writes into a row's azimuth, elevation and
// converter rotation cells: shortest form, the user's decimal separator.
struct LookAngleCells {
  std::string azimuth;   // cell 3
  std::string elevation; // cell 4
  std::string rotation;  // cell 7
};
LookAngleCells lookAngleCells(const LookAngles &angles, char separator);

// The text numberText gives a number that is a whole number of hundredths
// (as the look angles are), without the general formatting's cost: "137.09",
// "-0.74", "180". Any other number is written as numberText writes it.
std::string hundredthsText(double x, char separator);

} // namespace korvane
