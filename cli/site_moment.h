#pragma once
// The session of a command, as the window would hold it: the site and zone
// settled from the options over the stored settings, and the moment: the
// given date and time, or for a missing one what the window takes from the
// computer's clock at start-up.

#include "cli/options.h"
#include "geometry/recalculation.h"
#include "session/session.h"
#include "sun/system_zone.h"

#include <memory>

namespace korvane::cli {

// Zone: the given value, else the system zone's offset now. Date: the given
// day, else the day at the site now (the computer's UTC moved into the zone).
// Local time: the given time, else now's UTC moved into the zone.
RecalculationInput recalculationInput(const ParsedCommand &cmd, const SystemClockReading &clock);

// The command's session, started (recalculated as the window does it). Its
// moment is planned when --date or --time is given, else the clock's.
std::unique_ptr<Session> commandSession(const ParsedCommand &cmd, const SystemClockReading &clock);

} // namespace korvane::cli
