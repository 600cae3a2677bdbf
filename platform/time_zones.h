#pragma once
// Zones of the tz database by name ("Europe/Berlin"), through Qt's time-zone
// support: whether one exists, and its offset from UTC at an instant,
// daylight saving time included.

#include "sun/date_time.h"
#include "sun/site_zone.h"

#include <string>

namespace korvane {

// True for a zone the system's tz database holds.
bool isKnownTimeZone(const std::string &name);

// The zone's offset in seconds east of UTC at a UTC instant; 0 for an unknown
// zone.
long timeZoneOffsetSeconds(const std::string &name, DateTime utc);

// The zone in force at a site, from the zone boundaries shipped with the
// program: the tz database's zone there ("Asia/Kolkata", "Etc/GMT-4" at sea).
// Where the system's tz database lacks that zone, the nautical zone of the
// longitude (whole hours, 15 degrees each) set by hand.
SiteZone zoneInForceAt(double latitudeNorth, double longitudeEast);

// A site zone's offset in seconds east of UTC at a UTC instant.
long siteZoneOffsetSeconds(const SiteZone &zone, DateTime utc);

// The folder of the tz database's lists, with a trailing '/': $TZDIR when
// set, else the system's.
std::string tzDataFolder();

} // namespace korvane
