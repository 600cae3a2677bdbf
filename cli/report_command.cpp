// korvane report: the sun report of the Sun tab for one satellite, printed or
// saved as the tab's "Save" writes it.

#include "cli/command.h"
#include "cli/dish_size.h"
#include "cli/site_moment.h"
#include "cli/terminal_text.h"
#include "cli/zone_choice.h"
#include "geometry/dish_panel.h"
#include "jobs/report_inputs.h"
#include "jobs/satellite_transits.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/report_file.h"
#include "sun/sun_report.h"
#include "tuner/transponder_file.h"

#include <cstdio>
#include <filesystem>

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "0.0.0.0"
#endif

namespace korvane::cli {

CommandOutcome runReport(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto session = commandSession(cmd, ctx.clock);
  const SatelliteEntry &row = session->catalogue().row(*cmd.sat);

  // The dish panel's X for the selected satellite.
  const auto dish = dishWithinSizes(cmd, row.angles.elevation);
  if (!dish)
    return CommandOutcome::usage(kDishSizeError);

  // The tuner's grid: the named file, else the satellite's own file when
  // there is one.
  std::error_code ec;
  if (cmd.transponderFile && !std::filesystem::exists(*cmd.transponderFile, ec))
    return CommandOutcome::failed("there is no transponder file " + *cmd.transponderFile);
  const Result<TransponderRows> file = readTransponderFile(
      cmd.transponderFile ? *cmd.transponderFile : ctx.files.readable(transponderFileName(positionCode(row))));
  if (!file)
    return CommandOutcome::failed(file.error);
  for (const std::string &warning : file->warnings)
    ctx.err << "korvane: " << terminalLine(warning) << '\n';

  ReportChoice choice;
  choice.version = KORVANE_VERSION;
  choice.dateText = dateFieldText(session->input().date);
  choice.zoneText = zoneLine(cmd).substr(6);
  choice.satellite = &row;
  choice.plumbMm = std::to_string(dish->plumbWholeMm);
  // The sun behind the satellite, from the date's day on, as "Generate" adds it.
  choice.transits = satelliteTransits(session->result().site, row, session->result().zone, session->input().date);
  choice.satelliteBelowHorizon = !choice.transits;
  if (!choice.transits)
    choice.transits = std::vector<SunTransit>{};
  choice.transponders = file->rows;
  const ReportInputs in = reportInputs(session->moment(), choice);

  const SunReport report = buildSunReport(in);
  if (cmd.outputFile) {
    if (const Status saved = saveReportFile(*cmd.outputFile, report.lines); !saved)
      return CommandOutcome::failed(saved.error);
  } else {
    for (const std::string &line : report.lines)
      ctx.out << terminalText(line) << '\n';
  }
  if (report.error)
    return CommandOutcome::failed(*report.error);
  return CommandOutcome::done();
}

} // namespace korvane::cli
