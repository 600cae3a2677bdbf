#pragma once
// The zone a site command works in when --zone does not give it: the --tz
// zone, else the zone the window stores with the stored site, else the zone in
// force at the site; its offset on the command's day, with its minutes and
// its daylight saving time.

#include "cli/options.h"
#include "sun/system_zone.h"

#include <optional>
#include <string>

namespace korvane::cli {

// Sets cmd.siteZone, and cmd.zone when it is not given: the offset of the
// chosen zone at noon of the --date day on the site's clock, or now when no
// day is given. Returns the one-line error for a --tz that names no zone of
// the tz database.
std::optional<std::string> settleZone(ParsedCommand &cmd, const SystemClockReading &clock);

// "zone: Asia/Kolkata UTC+05:30": the line that names the zone of a command's
// clock times.
std::string zoneLine(const ParsedCommand &cmd);

} // namespace korvane::cli
