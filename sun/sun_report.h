#pragma once
// The sun report of the Sun tab: a header, the chosen satellite with its look
// angles, the tuner's transponder list and a table that gives, for every
// minute of daylight, the sun's azimuth and its difference from the
// satellite's azimuth.
//
// The report reads what the window shows (texts as they stand in the lists and
// labels) and computes only the sun's azimuth per minute. Lines are UTF-8.

#include "sun/site_location.h"
#include "sun/sun_events.h"
#include "sun/sun_transit.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The first words of the report's title line; the version text follows. The
// window gives them in its own language.
inline constexpr const char *kReportTitle = "Velmora TV: Installer's assistant v.";

// The selected row of the satellite list and the dish panel, as shown.
struct ReportSatellite {
  std::string name;              // "Name"
  std::string hemisphere;        // "E\W": "E" or "W"
  std::string wholeDegrees;      // "Pos"
  std::string tenths;            // the column captioned with a blank
  std::string azimuth;           // "Azimuth, o"; read as a number without azimuthDegrees
  std::string elevation;         // "Elevation, o"
  std::string converterRotation; // "Converter rotation, o"
  std::string sunAtAzimuth;      // "Azimuth=Sun at"
  // The dish panel's X value in mm, without the unit ("31"); none when the
  // panel has no dish size to work it out from.
  std::optional<std::string> plumbMm;
  // The azimuth the text shows, as a number, where the caller has it (a
  // recalculated catalogue row); the sun table then takes it as it is.
  std::optional<long double> azimuthDegrees;
};

// One row of the tuner's transponder grid, as its cells show it.
struct ReportTransponder {
  std::string frequency;    // "Freq"
  std::string symbolRate;   // "Symbol"
  std::string polarization; // "Polarization"
  std::string level;        // "Level"
  std::string quality;      // "Quality"
};

// The program's shown state that the report is made of.
struct ReportInputs {
  std::string title = kReportTitle; // the title line's words before the version
  std::string version;              // the program's version text
  std::string webAddress;           // the maker's web site
  // None when no row of the satellite list is selected: the report then holds
  // the two header lines only.
  std::optional<ReportSatellite> satellite;
  std::string dateText; // the date as the date field shows it
  // The zone the clock times are in ("Asia/Kolkata UTC+05:30"); when given,
  // a line "Time zone: " + zoneText follows the date.
  std::string zoneText;
  DateTime date;        // the date field's day (only the whole day counts)
  SiteLocation site;   // the site of the last recalculation
  double zoneHours = 0; // the zone field, hours east of UTC in quarter hours
  // Sunrise and sunset of the last recalculation, local date-times (only the
  // time of day counts); none when the sun does not rise or set that day, and
  // then `visibility` says which way.
  std::optional<double> sunrise;
  std::optional<double> sunset;
  SunVisibility visibility = SunVisibility::RisesAndSets;
  std::vector<ReportTransponder> transponders; // top to bottom
  // The days of the coming 12 months on which the sun passes behind the
  // satellite (sunTransits), in date order; none when they were not worked
  // out, and then the report has no section for them.
  std::optional<std::vector<SunTransit>> transits;
  // The satellite is below the horizon: the section says so in place of days.
  bool satelliteBelowHorizon = false;
  char decimalSeparator = '.'; // the user's, for reading and writing numbers
};

struct SunReport {
  std::vector<std::string> lines;
  // Set when the report stopped early (the satellite's azimuth text is not a
  // number); the lines made up to that point are kept.
  std::optional<std::string> error;
};

// Given: the shown state.
// Returned: the report's lines:
//   title + version, web address; when a satellite is selected: " ",
//   "Date:  " + date, "Satellite: " + name + " " + degrees + "." + tenths +
//   hemisphere, " ", "Azimuth: ", "Azimuth=Sun at : ", "Elevation: " + text +
//   " (" + X + " mm)" (" (no dish size)" without X), "Converter: ", " ",
//   "Transponders ", one "FR:.. SR:..
//   POL:.. LEV:.. QUAL:.." line per grid row, " ", "Sun table ", and the table.
// Notes: a table line is "Time: h:mm Sun: a o   Sat-Sun= d o" for each minute
//   h:mm (seconds 0) strictly between sunrise and sunset, by clock order; a is
//   the sun's azimuth (SunAzimuth) rounded to hundredths and d = a - S reduced
//   into [0, 360) on whole hundredths, so equal azimuths give exactly 0.
//   Daylight that spans the local midnight (a zone far from the site's own
//   puts the sunset's clock time before the sunrise's) gives the minutes
//   before the sunset and after the sunrise. Without a sunrise the table runs
//   from 0:00, without a sunset to 23:59, each said in a line first; in polar
//   night the line "The sun does not rise on this day." stands in place of
//   the table; in polar day a line says so and every minute of the day gets a
//   line. The minutes follow inDaylight, as the catalogue's sun-time mark does.
//   With `transits` given, the table is followed by " ", "Sun behind the
//   satellite " and one sunTransitText line + " o" per day, or the one line
//   "none within 2 degrees in the next 12 months" for an empty list, or
//   "none: the satellite is below the horizon at this site" when
//   `satelliteBelowHorizon`. The section follows also when the table is left
//   out for a bad azimuth text.
SunReport buildSunReport(const ReportInputs &inputs);

// One day of the sun behind the satellite: "YYYY-MM-DD HH:MM  s", the local
// minute of the closest approach and the separation s in degrees, rounded to
// hundredths and written with two decimals and the given separator ("0.42").
std::string sunTransitText(const SunTransit &transit, char decimalSeparator = '.');

// The difference a - s of two azimuths, each first rounded to hundredths,
// reduced into [0, 360) on whole hundredths.
long double sunSatelliteDifference(long double sunAzimuth, long double satelliteAzimuth);

} // namespace korvane
