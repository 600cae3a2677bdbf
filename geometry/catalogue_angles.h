#pragma once
// The look-angle part of the recalculation: every catalogue row gets the
// azimuth, elevation and converter rotation of its position for the site.

#include "geometry/look_angles.h"
#include "geometry/satellite_catalogue.h"

#include <vector>

namespace korvane {

// Sets every row's azimuth, elevation and rotation, in list order; returns the
// rounded look angles indexed by row identity (the sun-time search takes each
// row's rounded azimuth).
std::vector<LookAngles> applyLookAngles(SatelliteCatalogue &catalogue, const LookSite &site);

} // namespace korvane
