#pragma once
// A catalogue row's transponder file as the commands that list or export its
// rows read it: from the user's files, with a pointer to 'korvane import' when
// there is none.

#include "cli/command.h"
#include "geometry/satellite_entry.h"
#include "tuner/transponder_file.h"

#include <optional>
#include <string>

namespace korvane::cli {

struct RowTransponderFile {
  std::string path;                      // where the file was looked for
  TransponderRows contents;              // its rows, when failure is empty
  std::optional<CommandOutcome> failure; // no file there, or one that cannot be read
};

// Reads the row's transponder file; the warnings of a readable one go to
// ctx.err, one line each.
RowTransponderFile readRowTransponderFile(const SatelliteEntry &row, CommandContext &ctx);

} // namespace korvane::cli
