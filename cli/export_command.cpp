// korvane export: a satellite's transponder file written as the transponder
// list of another program (dvbv5-scan, VDR, a receiver's satellites.xml).

#include "cli/command.h"
#include "cli/row_transponder_file.h"
#include "cli/terminal_text.h"
#include "common/safe_file.h"
#include "geometry/satellite_catalogue.h"
#include "tuner/transponder_list_files.h"

namespace korvane::cli {

CommandOutcome runExport(const ParsedCommand &cmd, CommandContext &ctx) {
  const SatelliteCatalogue catalogue;
  const SatelliteEntry &row = catalogue.row(*cmd.sat);
  const std::string code = positionCode(row);
  // A failed read already carries a finished outcome with its own error line, and it is returned
  // as it is.
  const RowTransponderFile read = readRowTransponderFile(row, ctx);
  if (read.failure)
    return *read.failure;
  const TransponderRows &file = read.contents;
  const std::string &path = read.path;
  // The rows carry no position, so it is parsed from the catalogue row's code.
  const auto position = positionOfCode(code);
  if (!position)
    return CommandOutcome::failed("the position code " + code + " is not one of a satellite");
  const ExportedList list = exportTransponderList(cmd.exportFormat, file.rows, row.name, *position);
  for (const std::string &warning : list.warnings)
    ctx.err << "korvane: " << terminalLine(warning) << '\n';
  // The command fails when the warnings match the rows in number. A file with no rows also
  // matches, since zero equals zero.
  if (list.warnings.size() == file.rows.size())
    return CommandOutcome::failed("the transponder file " + path + " holds no transponder to export");
  // With no output file, the list goes to the command's output. Otherwise replaceFileSafely
  // replaces the file, and any error is prefixed with the target path.
  if (!cmd.outputFile) {
    ctx.out << list.text;
    return CommandOutcome::done();
  }
  if (Status saved = replaceFileSafely(*cmd.outputFile, list.text); !saved)
    return CommandOutcome::failed(std::move(saved).withContext("Cannot save the list to " + *cmd.outputFile).error);
  return CommandOutcome::done();
}

} // namespace korvane::cli
