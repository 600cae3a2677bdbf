// korvane identify: tune, read the tables of the transport stream through the
// device's filters, and say which satellite the dish sees.

#include "cli/command.h"
#include "cli/device_session.h"
#include "cli/identification_lines.h"
#include "cli/interrupt.h"
#include "tuner/identify_session.h"

#include <chrono>
#include <thread>

namespace korvane::cli {
namespace {

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How often the deliveries are read while the tables are awaited.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

} // namespace

CommandOutcome runIdentify(const ParsedCommand &cmd, CommandContext &ctx) {
  DeviceSession session;
  if (const Status opened = openCommandDevice(session, ctx.programFolder, cmd.device); !opened)
    return CommandOutcome::failed(opened.error);
  const TuneResult tune = tuneDevice(cmd.tune, session.device());
  if (tune.outcome == TuneOutcome::InvalidInput)
    return CommandOutcome::usage(tune.error);
  if (tune.outcome == TuneOutcome::Refused)
    ctx.err << "korvane: the device refused the tune; its tables are read all the same\n";

  IdentifySession identify; // ends before the device closes
  identify.start(session.device(), secondsNow(), cmd.seconds);
  while (identify.state() == IdentifySession::State::Identifying && !interrupted()) {
    std::this_thread::sleep_for(kPollInterval);
    identify.poll(secondsNow());
  }
  identify.stop();

  static const SatelliteCatalogue catalogue;
  for (const std::string &line : identificationLines(identify.result(), catalogue))
    ctx.out << line << '\n';
  if (identify.positionKnown())
    return CommandOutcome::done();
  const std::string reason = interrupted() ? "interrupted before the tables came" : identify.reason();
  ctx.out << "reason: " << reason << '\n';
  return CommandOutcome::failed("no orbital position found: " + reason);
}

} // namespace korvane::cli
