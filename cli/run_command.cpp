/*
 * Runs a parsed command. A copy of it first gets its clock zone settled when the command works on
 * a site. Then commands that read the program's folder stop early when that folder is unknown.
 * Last, the command goes to its own run function.
 */
#include "cli/command.h"
#include "cli/usage.h"
#include "cli/zone_choice.h"

namespace korvane::cli {
namespace {

// Commands that fail when the program's folder is not known.
bool needsProgramFolder(const ParsedCommand &cmd) {
  switch (cmd.command) {
  case Command::Tune:
  case Command::Meter:
  case Command::Scan:
  case Command::Import:
  case Command::Transponders:
  case Command::Identify:
  case Command::Serve:
    return true;
  case Command::Report:
    return !cmd.transponderFile; // the satellite's own transponder file
  default:
    return false;
  }
}

// The commands whose clock times need a settled zone before they run.
bool usesSite(Command c) {
  switch (c) {
  case Command::Angles:
  case Command::Sun:
  case Command::Dish:
  case Command::Multifeed:
  case Command::Transit:
  case Command::Obstacle:
  case Command::Report:
  case Command::Sheet:
    return true;
  default:
    return false;
  }
}

} // namespace

CommandOutcome runCommand(const ParsedCommand &given, CommandContext &ctx) {
  // A copy, since settleZone writes the settled zone into the command.
  ParsedCommand cmd = given;
  if (usesSite(cmd.command))
    if (auto error = settleZone(cmd, ctx.clock))
      return CommandOutcome::usage(*error);
  // A dry-run tune passes without the folder; a report given its own transponder file does too,
  // through needsProgramFolder.
  if (needsProgramFolder(cmd) && ctx.programFolder.empty() && !(cmd.command == Command::Tune && cmd.dryRun))
    return CommandOutcome::failed("the program's folder could not be found");
  switch (cmd.command) {
  case Command::Help:
    ctx.out << usageText();
    return CommandOutcome::done();
  case Command::Angles:
    return runAngles(cmd, ctx);
  case Command::Sun:
    return runSun(cmd, ctx);
  case Command::Tune:
    return runTune(cmd, ctx);
  case Command::Meter:
    return runMeter(cmd, ctx);
  case Command::Scan:
    return runScan(cmd, ctx);
  case Command::Import:
    return runImport(cmd, ctx);
  case Command::Transponders:
    return runTransponders(cmd, ctx);
  case Command::Dish:
    return runDish(cmd, ctx);
  case Command::Multifeed:
    return runMultifeed(cmd, ctx);
  case Command::Transit:
    return runTransit(cmd, ctx);
  case Command::Obstacle:
    return runObstacle(cmd, ctx);
  case Command::Report:
    return runReport(cmd, ctx);
  case Command::Sheet:
    return runSheet(cmd, ctx);
  case Command::Identify:
    return runIdentify(cmd, ctx);
  case Command::Serve:
    return runServe(cmd, ctx);
  }
  // Reached by any command that has no case above.
  return CommandOutcome::failed("unknown command");
}

} // namespace korvane::cli
