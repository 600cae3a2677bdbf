#pragma once
// The recalculation cycle's computing part: from the site and clock fields to
// every catalogue row's look angles and sun-at-azimuth time, sunrise and
// sunset, and the sun's azimuths. The window runs it on every change of a
// site or clock field and shows what it returns.

#include "geometry/look_angles.h"
#include "geometry/satellite_catalogue.h"
#include "sun/site_location.h"
#include "sun/sun_time.h"

#include <optional>
#include <string>

namespace korvane {

// The inputs as the Site tab shows them.
struct RecalculationInput {
  SiteFields site;           // degrees and minutes as typed, the hemisphere selectors
  DateTime date;             // the date field (only the whole day counts)
  double localTimeOfDay = 0; // the local-time field (fraction of a day)
  long double zoneField = 0; // the time-zone field as typed
  char separator = '.';      // the user's decimal separator, for the texts made from the results
};

struct RecalculationResult {
  SiteLocation site;
  DateTime localDateTime; // date + local time of day
  double zone = 0;        // the zone field to the nearest quarter hour, ties to even
  // Times of day of sunrise and sunset; none in polar day or night.
  std::optional<double> sunrise, sunset;
  // The sun's azimuth at those moments, none with them.
  std::optional<long double> sunriseAzimuth, sunsetAzimuth;
  long double sunAzimuth = 0; // at the local date-time
  double lastSatelliteAzimuth = 0;
};

// A time of day as the sun-time cell shows it: "H:MM" ("0:23", "12:39").
std::string sunTimeCellText(double timeOfDay);

// Runs the cycle: every row's look angles and sun minute (RowAngles), the
// sun-time component driven from the fields, and the sun's positions. A row's
// sun minute is none where the sun never stands at its azimuth that day.
RecalculationResult recalculate(SatelliteCatalogue &catalogue, SunTime &sunTime, const RecalculationInput &input);

// The look-angle site of the input (the selector, not the sign, chooses the
// azimuth's branch).
LookSite lookSite(const RecalculationInput &input);

} // namespace korvane
