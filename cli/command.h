#pragma once
// What every command gets and gives back: where to print, the program folder
// and the clock reading of this run; an exit status with the one error line.

#include "cli/options.h"
#include "sun/system_zone.h"

#include <ostream>
#include <string>

namespace korvane::cli {

// Exit statuses: 0 done, 1 the command failed, 2 the command line is wrong.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct CommandContext {
  std::ostream &out;         // the command's output
  std::ostream &err;         // notes that do not end the command (a refused scan row)
  std::string programFolder; // with a trailing '/'
  SystemClockReading clock;  // the computer's clock and zone, read once at start
};

struct CommandOutcome {
  int status = 0;
  std::string error; // one line, without the program name, when status != 0

  static CommandOutcome done() { return {}; }
  static CommandOutcome failed(std::string text) { return {kExitFailure, std::move(text)}; }
  static CommandOutcome usage(std::string text) { return {kExitUsage, std::move(text)}; }
};

// The commands, one file each.
CommandOutcome runAngles(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runSun(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runTune(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runMeter(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runScan(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runImport(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runTransponders(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runDish(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runMultifeed(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runTransit(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runObstacle(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runReport(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runSheet(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runIdentify(const ParsedCommand &cmd, CommandContext &ctx);
CommandOutcome runServe(const ParsedCommand &cmd, CommandContext &ctx);

// The command the parsed line names (help prints the usage).
CommandOutcome runCommand(const ParsedCommand &cmd, CommandContext &ctx);

} // namespace korvane::cli
