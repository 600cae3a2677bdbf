// korvane transit: the days of the coming year on which the sun passes
// behind a satellite as seen from the site.

#include "cli/command.h"
#include "cli/site_moment.h"
#include "common/numbers.h"
#include "geometry/look_angles.h"
#include "sun/date_time.h"
#include "sun/sun_transit.h"

#include <cstdio>

namespace korvane::cli {

CommandOutcome runTransit(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto site = recalculateSite(cmd, ctx.clock);
  const TSatelliteEntry &row = site->catalogue.row(*cmd.sat);
  // The satellite's direction from the look angles (hundredths of a degree,
  // as the catalogue shows them), with the azimuth counted for the hemisphere
  // the latitude lies in, so that it is the true direction whichever way the
  // hemisphere box is set.
  TLookSite look;
  look.latitudeNorth = site->result.site.LatitudeNorth;
  look.longitudeEast = site->result.site.LongitudeEast;
  look.southSelector = look.latitudeNorth < 0;
  const TLookAngles angles = lookAnglesOfRow(look, row);
  if (!(angles.elevation > 0))
    return CommandOutcome::failed("row " + std::to_string(row.id) + " is below the horizon at this site");

  const double from = cmd.from ? dateValue(cmd.from->year, cmd.from->month, cmd.from->day) : site->input.date;
  for (const SunTransit &t :
       sunTransits({angles.azimuth, angles.elevation}, site->result.site, site->result.zone, from)) {
    const CivilDateTime when = civilDateTime(t.minute);
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d %.2f\n", when.date.year, when.date.month, when.date.day,
                  when.time.hour, when.time.minute, static_cast<double>(roundHundredths(t.separation)));
    ctx.out << line;
  }
  return CommandOutcome::done();
}

} // namespace korvane::cli
