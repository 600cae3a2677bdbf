// korvane site --gpsd: the site from a GPS receiver behind gpsd, as the Site
// tab's "Autodetect" takes it.

#include "cli/command.h"
#include "cli/interrupt.h"
#include "platform/gpsd_client.h"

#include <cstdio>

namespace korvane::cli {
namespace {

// Degrees to a millionth (about 10 cm), the altitude to a tenth of a metre.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

} // namespace

CommandOutcome runSite(const ParsedCommand &cmd, CommandContext &ctx) {
  const GpsdAnswer answer =
      waitForGpsFix(cmd.gpsdHost, cmd.gpsdPort, cmd.seconds * 1000, [] { return !interrupted(); });
  if (!answer.fix)
    return CommandOutcome::failed(answer.cancelled ? "the wait for a GPS fix was interrupted"
                                                   : "no site from GPS: " + answer.error);
  const GpsFix &fix = *answer.fix;
  ctx.out << "latitude: " << fixed(fix.latitudeNorth, 6) << '\n';
  ctx.out << "longitude: " << fixed(fix.longitudeEast, 6) << '\n';
  ctx.out << "altitude_m: " << (fix.altitudeM ? fixed(*fix.altitudeM, 1) : std::string()) << '\n';
  ctx.out << "fix: " << fixModeText(fix.mode) << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
