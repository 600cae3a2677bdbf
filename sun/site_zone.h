#pragma once
// The zone a site's clock times are given in, kept with the site: the tz
// database's zone in force at the site ("Asia/Kolkata"), or an offset the user
// typed into the zone field. Whenever the site changes the zone becomes the
// one in force there again; one typed by hand holds until then.

#include <optional>
#include <string>

namespace korvane {

struct SiteZone {
  std::string name;       // a zone of the tz database; empty for an offset set by hand
  int offsetMinutes = 0;  // the offset set by hand, minutes east of UTC (used while name is empty)

  bool setByHand() const { return name.empty(); }
  static SiteZone named(std::string zoneName) { return {std::move(zoneName), 0}; }
  static SiteZone byHand(int minutesEastOfUtc) { return {{}, minutesEastOfUtc}; }
  bool operator==(const SiteZone &) const = default;
};

// An offset from UTC as clocks are labelled: "UTC+05:30", "UTC-03:30",
// "UTC+00:00" (seconds east of UTC, rounded to the minute).
std::string utcOffsetText(long offsetSeconds);

// The zone as it is named beside a clock time: "Asia/Kolkata UTC+05:30" for a
// named zone at an instant whose offset is given, "UTC+05:30" for one set by
// hand.
std::string zoneLabel(const SiteZone &zone, long offsetSeconds);

} // namespace korvane
