#pragma once
// The transponder lists of other programs as files: which kind a file is,
// the rows of one satellite read from one or more files, and the rows written
// as a list of a kind.

#include "common/result.h"
#include "tuner/transponder_lists.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

enum class TransponderListFormat {
  ScanTable,     // dvbv5 scan table (dtv-scan-tables, dvbv5-scan)
  SatellitesXml, // a receiver's satellites.xml
  VdrChannels,   // VDR's channels.conf
};

// The name the command line gives a kind: "dvbv5", "satellites-xml", "vdr".
const char *formatName(TransponderListFormat format);
std::optional<TransponderListFormat> formatOfName(std::string_view name);

// The kind of a list from its text: a <satellites> element, a [section] with
// a FREQUENCY, or channel lines with a satellite source; nothing otherwise.
std::optional<TransponderListFormat> guessListFormat(std::string_view text);

// The transponders at `position` in `files`, all of one kind, merged into
// one row per frequency and polarization by frequency. An error when a file
// cannot be read or is not of the kind, or when the files list no
// transponder at that position (so that no file is ever emptied by an
// import); entries left out are warnings.
Result<ImportedRows> importTransponderLists(TransponderListFormat format, const std::vector<std::string> &files,
                                            PositionTenths position);

// The same for every scan table of `folder` whose name ends in the position.
// A folder that is not there, or holds no table for the position, is an
// error that says where the tables come from.
Result<ImportedRows> importScanTables(const std::string &folder, PositionTenths position);

// The rows as a list of `format` for the satellite `satelliteName` at
// `position`.
ExportedList exportTransponderList(TransponderListFormat format, const std::vector<Transponder> &rows,
                                   const std::string &satelliteName, PositionTenths position);

} // namespace korvane
