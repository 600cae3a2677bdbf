// korvane tune: what a tune sends (--dry-run), or one tune of a device and
// the signal read right after it.

#include "cli/command.h"
#include "cli/device_session.h"
#include "tuner/tone.h"
#include "tuner/tune_dry_run.h"

namespace korvane::cli {

CommandOutcome runTune(const ParsedCommand &cmd, CommandContext &ctx) {
  if (cmd.dryRun) {
    const auto lines = tuneDryRunLines(cmd.tune);
    if (!lines)
      return CommandOutcome::usage(lines.error);
    for (const std::string &line : *lines)
      ctx.out << line << '\n';
    return CommandOutcome::done();
  }

  DeviceSession session;
  if (const Status opened = openCommandDevice(session, ctx.programFolder, cmd.device); !opened)
    return CommandOutcome::failed(opened.error);
  const TuneResult tune = tuneDevice(cmd.tune, session.device());
  if (tune.outcome == TuneOutcome::InvalidInput)
    return CommandOutcome::usage(tune.error);
  ctx.out << (tune.ok() ? "tuned" : "refused") << '\n';

  uint8_t level = 0, quality = 0;
  session.device().getTunerStatus(level, quality);
  ctx.out << "level: " << gaugeValue(level) << '\n';
  ctx.out << "quality: " << gaugeValue(quality) << '\n';
  // The plug-ins report no lock flag; a carrier with any quality is decoded.
  ctx.out << "locked: " << (quality > 0 ? "yes" : "no") << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
