// korvane sheet: the installation sheet of one satellite as a PDF file, the
// same pages the window's File menu writes.

#include "cli/command.h"
#include "cli/dish_size.h"
#include "cli/site_moment.h"
#include "jobs/satellite_transits.h"
#include "printout/installation_sheet.h"

namespace korvane::cli {

CommandOutcome runSheet(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto session = commandSession(cmd, ctx.clock);
  const SatelliteEntry &row = session->catalogue().row(*cmd.sat);
  // A satellite below the horizon gets no instructions to turn a dish to it.
  if (const auto refused = noSheetReason(row, "row " + std::to_string(row.id)))
    return CommandOutcome::failed(*refused);
  const auto dish = dishWithinSizes(cmd, row.angles.elevation);
  if (!dish)
    return CommandOutcome::usage(kDishSizeError);

  // The sun behind the satellite from the date's day on, as the Sun tab lists it.
  const SheetInputs in =
      sheetInputs(session->moment(), row, static_cast<double>(cmd.widthMm), static_cast<double>(cmd.heightMm), dish,
                  satelliteTransits(session->result().site, row, session->result().zone, session->input().date));
  if (const Status saved = saveInstallationSheet(*cmd.outputFile, installationSheet(in)); !saved)
    return CommandOutcome::failed(saved.error);
  return CommandOutcome::done();
}

} // namespace korvane::cli
