/*
 * Builds the sun report's inputs from the last recalculation and the front end's choice. The
 * satellite part comes only from a chosen row, while the date, site, zone and sun times come from
 * the moment. Transponders are turned into text cells.
 */
#include "jobs/report_inputs.h"

namespace korvane {

ReportInputs reportInputs(const SiteMoment &moment, const ReportChoice &choice) {
  ReportInputs in;
  in.title = choice.title;
  in.version = choice.version;
  in.webAddress = kMakerWebSite;
  // With no row chosen, the satellite, the transits and the below-horizon flag keep ReportInputs'
  // defaults, so the report holds its header alone.
  if (const SatelliteEntry *row = choice.satellite) {
    ReportSatellite s;
    s.name = row->name;
    // Cells are read as text with the last input's decimal separator, so they match what the
    // catalogue shows.
    s.hemisphere = row->cell(kHemisphereCell, moment.input().separator);
    s.wholeDegrees = row->cell(kDegreesCell, moment.input().separator);
    s.tenths = row->cell(kTenthsCell, moment.input().separator);
    s.azimuth = row->cell(kAzimuthCell, moment.input().separator);
    s.elevation = row->cell(kElevationCell, moment.input().separator);
    s.converterRotation = row->cell(kRotationCell, moment.input().separator);
    s.sunAtAzimuth = row->cell(kSunTimeCell, moment.input().separator);
    s.azimuthDegrees = row->angles.azimuth;
    s.plumbMm = choice.plumbMm;
    in.satellite = s;
    in.transits = choice.transits;
    in.satelliteBelowHorizon = choice.satelliteBelowHorizon;
  }
  in.dateText = choice.dateText;
  in.zoneText = choice.zoneText;
  in.date = moment.input().date;
  in.site = moment.result().site;
  in.zoneHours = moment.result().zone;
  in.sunrise = moment.sunTime().sunrise();
  in.sunset = moment.sunTime().sunset();
  in.visibility = moment.sunTime().visibility();
  // Each transponder becomes five text cells in grid order: frequency, symbol rate, polarization
  // letter, level and quality.
  for (const Transponder &t : choice.transponders)
    in.transponders.push_back({std::to_string(t.frequencyMhz), std::to_string(t.symbolRateKsps),
                               std::string(polarizationLetter(t.polarization)), std::to_string(t.level),
                               std::to_string(t.quality)});
  in.decimalSeparator = moment.input().separator;
  return in;
}

} // namespace korvane
