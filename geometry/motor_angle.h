#pragma once
// The angle a motorised dish on a polar mount (USALS) turns to for a
// geostationary position: the satellite's hour angle as seen from the site,
// the turn about the mount's axis, which stands parallel to the earth's.

#include "sun/site_location.h"

namespace korvane {

struct MotorAngle {
  double degrees = 0;   // east positive: the dish turns east of the south (north) point
  double elevation = 0; // of the satellite, degrees; below 0 it cannot be seen
  bool visible() const { return elevation > 0; }
};

// Given:   site              latitude and longitude, degrees, north and east
//                            positive
//          satelliteEast     the satellite's longitude, degrees, east positive
// Returned: the motor angle and the satellite's elevation.
// Method:   the rotor angle of the public USALS formula,
//             angle = atan(Rc sin(dLon) / (Rc cos(dLon) - Re cos(lat)))
//           with dLon = satellite - site longitude, Rc the radius of the
//           geostationary orbit and Re the earth's (the formula published
//           for USALS motors on the audio-visual pages of macfh.co.uk and
//           used by Linux DiSEqC tools), here with the quotient's quadrant
//           kept (atan2), and the
//           ratio Re / Rc of the look angles, 0.15126, so the elevation is
//           the one the catalogue shows.
// Notes:    the sign follows the longitude difference in both hemispheres: a
//           satellite east of the site turns the dish east.
MotorAngle usalsMotorAngle(const SiteLocation &site, double satelliteEast);

} // namespace korvane
