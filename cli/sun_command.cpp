// korvane sun: sunrise, sunset, solar noon and the sun's azimuths.

#include "cli/command.h"
#include "cli/site_moment.h"
#include "cli/zone_choice.h"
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

// What stands in place of a sunrise or sunset that the day does not have.
std::string missingEventText(SunVisibility visibility) {
  switch (visibility) {
  case SunVisibility::PolarDay:
    return "polar day";
  case SunVisibility::PolarNight:
    return "polar night";
  case SunVisibility::RisesAndSets:
    break;
  }
  return "none";
}

} // namespace

CommandOutcome runSun(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto session = commandSession(cmd, ctx.clock);
  const RecalculationResult &r = session->result();
  const std::string missing = missingEventText(session->moment().sunTime().visibility());
  ctx.out << zoneLine(cmd) << '\n';
  ctx.out << "sunrise: " << (r.sunrise ? clockText(*r.sunrise) : missing) << '\n';
  ctx.out << "sunset: " << (r.sunset ? clockText(*r.sunset) : missing) << '\n';
  ctx.out << "noon: " << clockText(session->moment().sunTime().noon()) << '\n';
  ctx.out << "azimuth: " << azimuthText(r.sunAzimuth) << '\n';
  ctx.out << "azimuth_at_sunrise: " << (r.sunriseAzimuth ? azimuthText(*r.sunriseAzimuth) : missing) << '\n';
  ctx.out << "azimuth_at_sunset: " << (r.sunsetAzimuth ? azimuthText(*r.sunsetAzimuth) : missing) << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
