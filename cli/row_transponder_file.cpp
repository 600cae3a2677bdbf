/*
 * Finds a catalogue row's transponder file by its position code among the user's readable files
 * and reads it, returning its rows or a failure the caller can return as it stands.
 */
#include "cli/row_transponder_file.h"

#include "cli/terminal_text.h"

#include <filesystem>

namespace korvane::cli {

RowTransponderFile readRowTransponderFile(const SatelliteEntry &row, CommandContext &ctx) {
  RowTransponderFile read;
  read.path = ctx.files.readable(transponderFileName(positionCode(row)));
  std::error_code ec;
  // An error from the check leaves exists false, so it too is reported as no file, with the
  // pointer to import.
  if (!std::filesystem::exists(read.path, ec)) {
    read.failure =
        CommandOutcome::failed("there is no transponder file " + read.path + " for row " + std::to_string(row.id) +
                               "; 'korvane import --sat " + std::to_string(row.id) + "' makes one");
    return read;
  }
  Result<TransponderRows> file = readTransponderFile(read.path);
  if (!file) {
    read.failure = CommandOutcome::failed(file.error);
    return read;
  }
  read.contents = std::move(*file.value);
  for (const std::string &warning : read.contents.warnings)
    ctx.err << "korvane: " << terminalLine(warning) << '\n';
  return read;
}

} // namespace korvane::cli
