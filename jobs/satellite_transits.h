#pragma once
// The days of the coming year on which the sun passes behind a catalogue row,
// as the Sun tab lists them, the report and the installation sheet add them
// and `korvane transit` prints them.

#include "geometry/satellite_entry.h"
#include "sun/site_location.h"
#include "sun/sun_transit.h"

#include <optional>
#include <vector>

namespace korvane {

// Given: the site, the catalogue row, the zone (hours east of UTC) and the
//   first local day (only the day counts).
// Returned: sunTransits for the satellite's direction from the site, from
//   that day for 12 months; none when the satellite is below the horizon
//   there.
// Notes: the direction is the row's look angles in hundredths of a degree, as
//   the catalogue shows them, with the azimuth counted for the hemisphere the
//   latitude lies in, so that it is the true direction whichever way the
//   hemisphere selector is set.
std::optional<std::vector<SunTransit>> satelliteTransits(const SiteLocation &site, const SatelliteEntry &row,
                                                         double zoneHours, DateTime fromDay);

} // namespace korvane
