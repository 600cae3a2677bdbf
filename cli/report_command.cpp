// korvane report: the sun report of the Sun tab for one satellite, printed or
// saved as the tab's "Save" writes it.

#include "cli/command.h"
#include "cli/dish_size.h"
#include "cli/site_moment.h"
#include "cli/terminal_text.h"
#include "cli/transit_days.h"
#include "common/numbers.h"
#include "geometry/dish_panel.h"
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
namespace {

constexpr const char *kWebAddress = kMakerWebSite;

// The date field's text: dd.MM.yyyy.
std::string dateFieldText(double date) {
  const CivilDate d = civilDate(date);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
  return buf;
}

// The rows of the tuner's grid as its cells show them.
std::vector<ReportTransponder> gridRows(const std::vector<TTransponder> &rows) {
  std::vector<ReportTransponder> result;
  for (const TTransponder &t : rows)
    result.push_back({std::to_string(t.FreqMHz), std::to_string(t.SymbolRateKs), t.Polarization,
                      std::to_string(t.Level), std::to_string(t.Quality)});
  return result;
}

} // namespace

CommandOutcome runReport(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto site = recalculateSite(cmd, ctx.clock);
  const TSatelliteEntry &row = site->catalogue.row(*cmd.sat);

  // The dish panel's X for the selected satellite.
  long double elevation = 0;
  if (!parseNumber(row.cells[kElevationCell], elevation, '.'))
    return CommandOutcome::failed("the elevation of row " + std::to_string(row.id) + " is not a number");
  const auto dish = dishWithinSizes(cmd, elevation);
  if (!dish)
    return CommandOutcome::usage(kDishSizeError);

  // The tuner's grid: the named file, else the satellite's own file when
  // there is one.
  std::error_code ec;
  if (cmd.transponderFile && !std::filesystem::exists(*cmd.transponderFile, ec))
    return CommandOutcome::failed("there is no transponder file " + *cmd.transponderFile);
  const TransponderFileContents file = readTransponderFile(
      cmd.transponderFile ? *cmd.transponderFile : ctx.files.readable(transponderFileName(PositionCode(row))));
  if (!file.error.empty())
    return CommandOutcome::failed(file.error);
  for (const std::string &warning : file.warnings)
    ctx.err << "korvane: " << terminalLine(warning) << '\n';
  const std::vector<TTransponder> &transponders = file.rows;

  ReportInputs in;
  in.version = KORVANE_VERSION;
  in.webAddress = kWebAddress;
  ReportSatellite s;
  s.name = row.name;
  s.hemisphere = row.cells[kHemisphereCell];
  s.wholeDegrees = row.cells[kDegreesCell];
  s.tenths = row.cells[kTenthsCell];
  s.azimuth = row.cells[kAzimuthCell];
  s.elevation = row.cells[kElevationCell];
  s.converterRotation = row.cells[kRotationCell];
  s.sunAtAzimuth = row.cells[kSunTimeCell];
  s.plumbMm = std::to_string(dish->plumbWholeMm);
  in.satellite = s;
  in.dateText = dateFieldText(site->input.date);
  in.date = site->input.date;
  in.site = site->result.site;
  in.zoneHours = site->result.zone;
  in.sunrise = site->sunTime->Sunrise();
  in.sunset = site->sunTime->Sunset();
  in.visibility = site->sunTime->Visibility();
  in.transponders = gridRows(transponders);
  // The sun behind the satellite, from the date's day on, as "Generate" adds it.
  const auto days = transitDays(*site, row, site->input.date);
  in.transits = days.value_or(std::vector<SunTransit>{});
  in.satelliteBelowHorizon = !days;
  in.decimalSeparator = '.';

  const SunReport report = buildSunReport(in);
  if (cmd.outputFile) {
    if (const auto error = saveReportFile(*cmd.outputFile, report.lines))
      return CommandOutcome::failed(*error);
  } else {
    for (const std::string &line : report.lines)
      ctx.out << terminalText(line) << '\n';
  }
  if (report.error)
    return CommandOutcome::failed(*report.error);
  return CommandOutcome::done();
}

} // namespace korvane::cli
