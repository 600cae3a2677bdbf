#pragma once
// The sun report's inputs as the window and `korvane report` both gather
// them: the recalculated site and moment, the chosen satellite's cells and
// the transponder list as the grid shows them.

#include "geometry/satellite_entry.h"
#include "jobs/site_moment.h"
#include "sun/sun_report.h"
#include "tuner/transponder.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// What a front end adds to the recalculated moment.
struct ReportChoice {
  std::string title = kReportTitle; // the title line's words, in the front end's language
  std::string version;              // the program's version text
  std::string dateText;             // the date as the date field shows it
  std::string zoneText;             // the zone of the clock times: "Asia/Kolkata UTC+05:30"
  // The chosen satellite, or none: the report then holds its header alone.
  const SatelliteEntry *satellite = nullptr;
  // The dish panel's X in mm ("31"); none while a dish size is missing.
  std::optional<std::string> plumbMm;
  // The days of the sun behind the satellite (satelliteTransits); none when
  // they were not worked out. Below the horizon `satelliteBelowHorizon` says so.
  std::optional<std::vector<SunTransit>> transits;
  bool satelliteBelowHorizon = false;
  std::vector<Transponder> transponders; // the grid's rows, top to bottom
};

// Given: the moment of the last recalculation and the front end's choice.
// Returned: the report's inputs: the date, site, zone, sunrise, sunset and
//   daylight of the moment, its decimal separator; the satellite's name,
//   position and look-angle cells as the catalogue shows them, and its
//   azimuth as a number for the sun table; each
//   transponder's cells as the grid shows them; the maker's web address.
ReportInputs reportInputs(const SiteMoment &moment, const ReportChoice &choice);

} // namespace korvane
