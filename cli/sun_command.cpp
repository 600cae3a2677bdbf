// korvane sun: sunrise, sunset, solar noon and the sun's azimuths.

#include "cli/command.h"
#include "cli/site_moment.h"
#include "common/numbers.h"
#include "sun/date_time.h"

#include <cmath>
#include <cstdio>

namespace korvane::cli {
namespace {

// A time of day as HH:MM:SS.s, to the nearest tenth of a second.
std::string clockText(double timeOfDayValue) {
  long tenths = static_cast<long>(roundHalfEven(static_cast<long double>(timeOfDay(timeOfDayValue)) * 864000.0L));
  tenths %= 864000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld.%ld", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                tenths % 10);
  return buf;
}

std::string azimuthText(long double azimuth) { return numberText(roundHundredths(azimuth)); }

} // namespace

CommandOutcome runSun(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto site = recalculateSite(cmd, ctx.clock);
  const RecalculationResult &r = site->result;
  ctx.out << "sunrise: " << (r.sunrise ? clockText(*r.sunrise) : "none") << '\n';
  ctx.out << "sunset: " << (r.sunset ? clockText(*r.sunset) : "none") << '\n';
  ctx.out << "noon: " << clockText(site->sunTime->Noon()) << '\n';
  ctx.out << "azimuth: " << azimuthText(r.sunAzimuth) << '\n';
  ctx.out << "azimuth_at_sunrise: " << (r.sunriseAzimuth ? azimuthText(*r.sunriseAzimuth) : "none") << '\n';
  ctx.out << "azimuth_at_sunset: " << (r.sunsetAzimuth ? azimuthText(*r.sunsetAzimuth) : "none") << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
