// korvane transponders: the rows of a satellite's transponder file.

#include "cli/command.h"
#include "cli/csv.h"
#include "cli/terminal_text.h"
#include "geometry/satellite_catalogue.h"
#include "tuner/transponder_file.h"

#include <filesystem>

namespace korvane::cli {

CommandOutcome runTransponders(const ParsedCommand &cmd, CommandContext &ctx) {
  const SatelliteCatalogue catalogue;
  const TSatelliteEntry &row = catalogue.row(*cmd.sat);
  const std::string path = ctx.files.readable(transponderFileName(PositionCode(row)));
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return CommandOutcome::failed("there is no transponder file " + path + " for row " + std::to_string(row.id) +
                                  "; 'korvane import --sat " + std::to_string(row.id) + "' makes one");
  const Result<TransponderRows> file = readTransponderFile(path);
  if (!file)
    return CommandOutcome::failed(file.error);
  for (const std::string &warning : file->warnings)
    ctx.err << "korvane: " << terminalLine(warning) << '\n';
  ctx.out << "freq,pol,symbol_rate,fec\n";
  for (const TTransponder &t : file->rows)
    ctx.out << transponderCsv(t) << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
