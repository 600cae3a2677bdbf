// korvane transponders: the rows of a satellite's transponder file.

#include "cli/command.h"
#include "cli/csv.h"
#include "cli/row_transponder_file.h"
#include "geometry/satellite_catalogue.h"

namespace korvane::cli {

CommandOutcome runTransponders(const ParsedCommand &cmd, CommandContext &ctx) {
  const SatelliteCatalogue catalogue;
  const SatelliteEntry &row = catalogue.row(*cmd.sat);
  const RowTransponderFile read = readRowTransponderFile(row, ctx);
  if (read.failure)
    return *read.failure;
  ctx.out << "freq,pol,symbol_rate,fec\n";
  for (const Transponder &t : read.contents.rows)
    ctx.out << transponderCsv(t) << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
