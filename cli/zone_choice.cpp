#include "cli/zone_choice.h"

#include "cli/option_values.h"
#include "platform/time_zones.h"
#include "sun/clock_fields.h"

#include <cmath>
#include <functional>

namespace korvane::cli {

std::optional<std::string> settleZone(ParsedCommand &cmd, const SystemClockReading &clock) {
  if (cmd.zone) {
    cmd.siteZone = SiteZone::byHand(static_cast<int>(std::lround(zoneFromField(*cmd.zone) * 60)));
    return std::nullopt;
  }
  if (cmd.tz) {
    if (!isKnownTimeZone(*cmd.tz))
      return "--tz " + shown(*cmd.tz) + " is no zone of the tz database (such as Europe/Berlin or Asia/Kolkata)";
    cmd.siteZone = SiteZone::named(*cmd.tz);
  } else if (cmd.storedZone && !cmd.latitudeGiven && !cmd.longitudeGiven) {
    cmd.siteZone = *cmd.storedZone;
  } else {
    const SiteLocation site = siteLocation(cmd.site);
    cmd.siteZone = zoneInForceAt(site.LatitudeNorth, site.LongitudeEast);
  }
  const std::function<long(DateTime)> offsetAt = [zone = cmd.siteZone](DateTime utc) {
    return siteZoneOffsetSeconds(zone, utc);
  };
  if (cmd.date)
    cmd.zone = zoneHoursOnDay(DateTime::fromCivil(cmd.date->year, cmd.date->month, cmd.date->day), offsetAt);
  else
    cmd.zone = zoneFromOffsetSeconds(offsetAt(clock.nowUtc));
  return std::nullopt;
}

std::string zoneLine(const ParsedCommand &cmd) {
  const double hours = cmd.zone ? zoneFromField(*cmd.zone) : 0;
  return "zone: " + zoneLabel(cmd.siteZone, std::lround(hours * 3600));
}

} // namespace korvane::cli
