#pragma once
// What the installation sheet says: the chosen satellite's numbers an
// installer sets on the roof, the directions its compass shows and the
// shadow line of its template, worked out from the values the window shows
// (or `korvane sheet` computes). Plain texts and numbers, no drawing.

#include "geometry/dish_panel.h"
#include "geometry/satellite_entry.h"
#include "jobs/site_moment.h"
#include "printout/page_caption.h"
#include "sun/site_location.h"
#include "sun/sun_events.h"
#include "sun/sun_transit.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct SheetInputs {
  SatelliteEntry row; // the chosen satellite, its cells as the last recalculation left them
  SiteFields site;
  DateTime date;             // the date field's day
  double localTimeOfDay = 0; // the local-time field
  double zoneHours = 0;      // the zone the times are in, hours east of UTC
  double widthMm = 0, heightMm = 0;
  std::optional<OffsetDish> dish;   // none while a dish size is missing
  std::optional<double> declination; // none outside the magnetic model's years or at a pole
  // The field's horizontal intensity there, nT: where it is weak (near the
  // magnetic poles) a compass is unreliable. None with the declination.
  std::optional<double> horizontalIntensity;
  // The sun as the last recalculation left it: times of day and azimuths of
  // sunrise and sunset (none in polar day or night, as `visibility` says),
  // and its azimuth at the local time.
  std::optional<double> sunrise, sunset;
  std::optional<double> sunriseAzimuth, sunsetAzimuth;
  SunVisibility visibility = SunVisibility::RisesAndSets;
  double sunAzimuth = 0;
  // The days of the coming 12 months on which the sun passes behind the
  // satellite; none when it is below the horizon.
  std::optional<std::vector<SunTransit>> transits;
  char separator = '.';
};

// The inputs for `row` from the moment of the last recalculation (its site
// fields, date, local time, zone, separator and sun), with the dish sizes,
// the offset dish worked out from them (none while a size is missing) and
// the days of the sun behind the satellite (none below the horizon), and
// the magnetic field's horizontal intensity at the site on that day.
SheetInputs sheetInputs(const SiteMoment &moment, const SatelliteEntry &row, double widthMm, double heightMm,
                        std::optional<OffsetDish> dish, std::optional<std::vector<SunTransit>> transits);

struct SheetLine {
  std::string caption;
  std::string value;
};

struct InstallationSheet {
  PageCaption caption; // the first page's; the template's page has its own title
  std::vector<SheetLine> numbers;
  // The compass's directions (degrees); the sunrise and sunset none on a day
  // without them.
  double satelliteAzimuth = 0;
  std::optional<double> sunriseAzimuth, sunsetAzimuth;
  double sunAzimuth = 0;
  // The sun's azimuth less the satellite's, into [0, 360): the template's
  // shadow line.
  double satSunDifference = 0;
  std::string transitHeading;
  std::vector<std::string> transitLines; // one a day, or the one line that says why there is none
};

// Why no sheet is made for `row`: a satellite on or below the horizon, with
// nothing to point a dish at ("<named> is below the horizon here (elevation
// -12.3°): no sheet to make", `named` as the front end names the row, the
// elevation with `separator`); none when the sheet can be made.
std::optional<std::string> noSheetReason(const SatelliteEntry &row, const std::string &named, char separator = '.');

// Given: the inputs above.
// Returned: the sheet's texts: the caption (title "Installation sheet"), and
//   the numbers "Azimuth (true north)", "Compass bearing (magnetic north)"
//   (none, and why, outside the magnetic model's years, at a pole, and where
//   the model warns that a compass is unreliable),
//   "Elevation", "LNB rotation" (with the sense of the turn), "Dish (W x H)",
//   "Offset angle", "Face tilt L" (which way the face leans), "Plumb measure
//   X" (where the bottom rim stands), "Sun at the satellite's azimuth",
//   "Sunrise", "Sunset" and the sun at the local time, degrees with the
//   degree sign and the user's separator.
InstallationSheet installationSheet(const SheetInputs &inputs);

} // namespace korvane
