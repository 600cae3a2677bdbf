// korvane angles: the catalogue's look angles and sun times as CSV.

#include "cli/command.h"
#include "cli/csv.h"
#include "cli/site_moment.h"

namespace korvane::cli {

CommandOutcome runAngles(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto site = recalculateSite(cmd, ctx.clock);
  ctx.out << "row,name,position,code,azimuth,elevation,rotation,sun_at\n";
  for (int id : site->catalogue.displayOrder()) {
    const TSatelliteEntry &row = site->catalogue.row(id);
    ctx.out << csvLine({std::to_string(row.id), row.name, positionLabel(row), PositionCode(row),
                        row.cells[kAzimuthCell], row.cells[kElevationCell], row.cells[kRotationCell],
                        row.cells[kSunTimeCell]})
            << '\n';
  }
  return CommandOutcome::done();
}

} // namespace korvane::cli
