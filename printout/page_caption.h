#pragma once
// The caption every printed page carries: what the page shows, and for which
// satellite, site and moment it was made, so that a sheet found in the van a
// week later still says what it is good for. Plain texts, no drawing.

#include "geometry/satellite_entry.h"
#include "sun/date_time.h"
#include "sun/site_location.h"

#include <string>
#include <vector>

namespace korvane {

struct PageCaption {
  std::string title;              // what the page shows: "Sun-shadow template"
  std::string satellite;          // "Eutelsat W4,Sesat 36.0E"; empty when none is chosen
  std::string site;               // siteCaptionText
  std::string moment;             // momentCaptionText
  std::vector<std::string> notes; // further lines, each its own line
};

// The site as degrees and minutes with the hemisphere letters, then the
// signed decimal degrees a map or GPS takes: "56°46' N 37°08' E (56.7667,
// 37.1333)". The minutes are rounded to hundredths and written shortest
// ("46", "30.5"); the decimals to four places. With ',' as the separator the
// two decimals are parted by "; ".
std::string siteCaptionText(const SiteFields &fields, char separator = '.');

// A zone in hours east of UTC: "UTC", "UTC+3", "UTC-3:30", "UTC+5:45", to the
// nearest minute.
std::string zoneCaptionText(double zoneHours);

// The date, the local time and the zone: "2026-03-17 12:43:30 UTC+3".
// `date` counts its whole day only, `localTimeOfDay` its fraction only.
std::string momentCaptionText(DateTime date, double localTimeOfDay, double zoneHours);

// The satellite's name and orbital position: "Eutelsat W4,Sesat 36.0E".
std::string satelliteCaptionText(const SatelliteEntry &row);

} // namespace korvane
