// korvane transit: the days of the coming year on which the sun passes
// behind a satellite as seen from the site.

#include "cli/command.h"
#include "cli/site_moment.h"
#include "common/numbers.h"
#include "jobs/satellite_transits.h"
#include "sun/date_time.h"

#include <cstdio>

namespace korvane::cli {

CommandOutcome runTransit(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto session = commandSession(cmd, ctx.clock);
  const SatelliteEntry &row = session->catalogue().row(*cmd.sat);
  const DateTime from =
      cmd.from ? DateTime::fromCivil(cmd.from->year, cmd.from->month, cmd.from->day) : session->input().date;
  const auto days = satelliteTransits(session->result().site, row, session->result().zone, from);
  if (!days)
    return CommandOutcome::failed("row " + std::to_string(row.id) + " is below the horizon at this site");
  for (const SunTransit &t : *days) {
    const CivilDateTime when = civilDateTime(t.minute);
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d %.2f\n", when.date.year, when.date.month, when.date.day,
                  when.time.hour, when.time.minute, static_cast<double>(roundHundredths(t.separation)));
    ctx.out << line;
  }
  return CommandOutcome::done();
}

} // namespace korvane::cli
