#include "cli/zone_choice.h"

#include "cli/option_values.h"
#include "platform/time_zones.h"
#include "sun/clock_fields.h"

#include <functional>

namespace korvane::cli {

std::optional<std::string> settleZone(ParsedCommand &cmd, const SystemClockReading &clock) {
  if (cmd.zone)
    return std::nullopt;
  std::function<long(DateTime)> offsetAt = systemZoneOffsetSeconds;
  if (cmd.tz) {
    if (!isKnownTimeZone(*cmd.tz))
      return "--tz " + shown(*cmd.tz) + " is no zone of the tz database (such as Europe/Berlin or Asia/Kolkata)";
    offsetAt = [name = *cmd.tz](DateTime utc) { return timeZoneOffsetSeconds(name, utc); };
  }
  if (cmd.date)
    cmd.zone = zoneHoursOnDay(DateTime::fromCivil(cmd.date->year, cmd.date->month, cmd.date->day), offsetAt);
  else
    cmd.zone = zoneFromOffsetSeconds(offsetAt(clock.nowUtc));
  return std::nullopt;
}

} // namespace korvane::cli
