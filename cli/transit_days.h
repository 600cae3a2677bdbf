#pragma once
// The days of the coming year on which the sun passes behind a catalogue row,
// as `korvane transit` lists them and `korvane report` adds them.

#include "cli/site_moment.h"
#include "sun/sun_transit.h"

#include <optional>
#include <vector>

namespace korvane::cli {

// The sun behind `row` seen from the command's site, from the local day
// `fromDay` for 12 months (sunTransits), with the satellite's direction from
// the look angles counted for the hemisphere the latitude lies in, so that it
// is the true direction whichever way the hemisphere box is set. None when
// the satellite is below the horizon there.
std::optional<std::vector<SunTransit>> transitDays(const RecalculatedSite &site, const TSatelliteEntry &row,
                                                   double fromDay);

} // namespace korvane::cli
