// korvane angles: the catalogue's look angles and sun times as CSV, with the
// site's magnetic declination and each row's compass bearing; with --sat, the
// line of that row alone.

#include "cli/command.h"
#include "cli/csv.h"
#include "cli/site_moment.h"
#include "cli/zone_choice.h"
#include "common/numbers.h"
#include "sun/magnetic_model.h"

namespace korvane::cli {

CommandOutcome runAngles(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto session = commandSession(cmd, ctx.clock);
  // One declination for the site and moment; empty outside the model's years.
  const std::optional<double> declination = session->sun().declination;
  const std::string declinationText = declination ? numberText(roundHundredths(*declination)) : std::string();
  if (!declination && !magneticModelCoversLatitude(session->result().site.LatitudeNorth))
    ctx.err << "korvane: the magnetic model does not cover the poles: the declination and magnetic_azimuth columns "
               "are left empty\n";
  else if (!declination)
    ctx.err << "korvane: the date lies outside the magnetic model's years 2025-2029: the declination and "
               "magnetic_azimuth columns are left empty\n";
  // The sun_at column's clock times are in this zone; the table itself stays
  // plain CSV.
  ctx.err << zoneLine(cmd) << '\n';
  ctx.out << "row,name,position,code,azimuth,elevation,rotation,sun_at,declination,magnetic_azimuth\n";
  for (int id : session->catalogue().displayOrder()) {
    if (cmd.sat && id != *cmd.sat)
      continue; // --sat lists its row alone
    const SatelliteEntry &row = session->catalogue().row(id);
    std::string bearing;
    if (declination)
      bearing = numberText(*magneticAzimuth(static_cast<double>(row.angles.azimuth), declination));
    ctx.out << csvLine({std::to_string(row.id), row.name, positionLabel(row), positionCode(row),
                        row.cell(kAzimuthCell), row.cell(kElevationCell), row.cell(kRotationCell),
                        row.cell(kSunTimeCell), declinationText, bearing})
            << '\n';
  }
  return CommandOutcome::done();
}

} // namespace korvane::cli
