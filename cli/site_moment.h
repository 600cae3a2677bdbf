#pragma once
// The site and the moment of a command as the Site tab would hold them: the
// given options, and for a missing date, time or zone what the tab takes from
// the computer's clock at start-up.

#include "cli/options.h"
#include "geometry/recalculation.h"
#include "jobs/site_moment.h"
#include "sun/system_zone.h"

#include <memory>

namespace korvane::cli {

// Zone: the given value, else the system zone's offset now. Date: the given
// day, else the day at the site now (the computer's UTC moved into the zone).
// Local time: the given time, else now's UTC moved into the zone.
RecalculationInput recalculationInput(const ParsedCommand &cmd, const SystemClockReading &clock);

// The command's site and moment, recalculated as the window does it.
std::unique_ptr<SiteMoment> recalculateSite(const ParsedCommand &cmd, const SystemClockReading &clock);

} // namespace korvane::cli
