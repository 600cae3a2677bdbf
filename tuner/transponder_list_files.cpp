/*
 * Reads the transponder lists of other programs into one satellite's rows and writes rows back out
 * as such lists. importTransponderLists reads each file within kMaxTransponderListBytes, refuses
 * UTF-16 text and any file whose guessed kind differs from the requested one, and hands the text
 * to that format's reader. Every reader adds into one TransponderSet shared by all the files, and
 * take() turns it into rows sorted by frequency and polarization. kNames links each format to its
 * command-line name in both directions, and kindWords names a format inside error messages.
 */
#include "tuner/transponder_list_files.h"

#include "common/bounded_file.h"
#include "tuner/dvbv5_table.h"
#include "tuner/satellites_xml.h"
#include "tuner/text_lines.h"
#include "tuner/transponder_file.h"
#include "tuner/vdr_channels.h"

#include <filesystem>
#include <system_error>

namespace korvane {
namespace {

// formatName and formatOfName both search this one table, so a name entered here works in both
// directions.
constexpr std::pair<TransponderListFormat, const char *> kNames[] = {
    {TransponderListFormat::ScanTable, "dvbv5"},
    {TransponderListFormat::SatellitesXml, "satellites-xml"},
    {TransponderListFormat::VdrChannels, "vdr"},
};

// Gives the words that complete "it is X, not Y"; the empty string after the switch is reached
// only by a value outside the enum.
const char *kindWords(TransponderListFormat format) {
  switch (format) {
  case TransponderListFormat::ScanTable:
    return "a DVB scan table";
  case TransponderListFormat::SatellitesXml:
    return "a satellites.xml";
  case TransponderListFormat::VdrChannels:
    return "a VDR channels.conf";
  }
  return "";
}

} // namespace

// A format missing from kNames gives "", not null.
const char *formatName(TransponderListFormat format) {
  for (const auto &[f, name] : kNames)
    if (f == format)
      return name;
  return "";
}

// The match is exact and case-sensitive: "VDR" or "dvbv5 " gives nothing.
std::optional<TransponderListFormat> formatOfName(std::string_view name) {
  for (const auto &[f, n] : kNames)
    if (name == n)
      return f;
  return std::nullopt;
}

// A FREQUENCY line counts only once some line has started with "[", and ScanTable is tested before
// VdrChannels at the end, so a text showing both signs is taken for a scan table.
std::optional<TransponderListFormat> guessListFormat(std::string_view text) {
  if (text.find("<satellites") != std::string_view::npos)
    return TransponderListFormat::SatellitesXml;
  bool section = false, frequency = false, channel = false;
  forEachLine(text, [&](std::string_view raw) {
    const std::string_view line = trimmed(raw);
    if (line.starts_with("["))
      section = true;
    else if (section && line.starts_with("FREQUENCY"))
      frequency = true;
    else if (!line.empty() && line.front() != ':' && line.front() != '#') {
      // name:frequency:parameters:S<position>:...
      size_t colons = 0, third = 0;
      for (size_t i = 0; i < line.size() && colons < 3; ++i)
        if (line[i] == ':' && ++colons == 3)
          third = i;
      // In "Das Erste:11836:HC34M2:S19.2E:...", the character after the third colon is 'S', so the
      // text counts as channel lines; a line with fewer than three colons never counts.
      channel = channel || (colons == 3 && third + 1 < line.size() && line[third + 1] == 'S');
    }
  });
  if (frequency)
    return TransponderListFormat::ScanTable;
  if (channel)
    return TransponderListFormat::VdrChannels;
  return std::nullopt;
}

Result<ImportedRows> importTransponderLists(TransponderListFormat format, const std::vector<std::string> &files,
                                            PositionTenths position) {
  TransponderSet set;
  for (const std::string &file : files) {
    // The first file that fails to read ends the whole import, so no rows from earlier files come
    // back.
    const FileRead read = readBoundedFile(file, kMaxTransponderListBytes);
    if (!read.ok())
      return Result<ImportedRows>::fail(cannotReadMessage(file, read, kMaxTransponderListBytes));
    size_t mark = 0;
    if (textStart(read.bytes, mark) == TextStart::Utf16)
      return Result<ImportedRows>::fail("Cannot read " + file + ": " + kUtf16Problem);
    // The text handed on starts at `mark`, as textStart set it.
    const std::string_view text = std::string_view(read.bytes).substr(mark);
    const auto guessed = guessListFormat(text);
    // A file whose kind cannot be guessed is still read as `format`; only a guess of a different
    // kind refuses the file.
    if (guessed && guessed != format)
      return Result<ImportedRows>::fail("Cannot read " + file + ": it is " + kindWords(*guessed) + ", not " +
                                        kindWords(format));
    // The readers name entries by the file's name without its folder.
    const std::string name = std::filesystem::path(file).filename().string();
    switch (format) {
    case TransponderListFormat::ScanTable:
      readDvbv5Table(text, name, set);
      break;
    case TransponderListFormat::SatellitesXml:
      // Only the satellites.xml reader can fail as a whole, and its error ends the import.
      if (const Status listed = readSatellitesXml(text, name, position, set); !listed)
        return Result<ImportedRows>::fail(listed.error);
      break;
    case TransponderListFormat::VdrChannels:
      readVdrChannels(text, name, position, set);
      break;
    }
  }
  ImportedRows rows = set.take();
  // With one file this reads "a.conf lists no transponder at 19.2E"; with three files and 5
  // rejected entries it reads "the 3 lists hold no transponder at 19.2E that could be used (5 left
  // out)".
  if (rows.rows.empty()) {
    std::string error =
        (files.size() == 1 ? files.front() + " lists" : "the " + std::to_string(files.size()) + " lists hold") +
        " no transponder at " + positionText(position);
    if (rows.warningCount() != 0)
      error += " that could be used (" + std::to_string(rows.warningCount()) + " left out)";
    return Result<ImportedRows>::fail(error);
  }
  // The limit is checked after merging, so a transponder listed in several files counts once.
  if (rows.rows.size() > static_cast<size_t>(kMaxTransponderRows))
    return Result<ImportedRows>::fail("the lists hold " + std::to_string(rows.rows.size()) + " transponders at " +
                                      positionText(position) + ", more than the " +
                                      std::to_string(kMaxTransponderRows) + " a transponder file may hold");
  return Result<ImportedRows>::ok(std::move(rows));
}

Result<ImportedRows> importScanTables(const std::string &folder, PositionTenths position) {
  std::error_code ec;
  // The error_code overload makes a folder that cannot be examined count as missing instead of
  // throwing.
  if (!std::filesystem::is_directory(folder, ec))
    return Result<ImportedRows>::fail("there are no DVB scan tables in " + folder +
                                      " (the package dtv-scan-tables installs them)");
  const std::vector<std::string> files = scanTablesAt(folder, position);
  if (files.empty())
    return Result<ImportedRows>::fail("the scan tables in " + folder + " hold none for " + positionText(position));
  return importTransponderLists(TransponderListFormat::ScanTable, files, position);
}

ExportedList exportTransponderList(TransponderListFormat format, const std::vector<Transponder> &rows,
                                   const std::string &satelliteName, PositionTenths position) {
  switch (format) {
  case TransponderListFormat::ScanTable:
    // A scan table takes one title, for example "Astra at 19.2E"; the other two writers take the
    // name or the position separately.
    return dvbv5TableText(rows, satelliteName + " at " + positionText(position));
  case TransponderListFormat::SatellitesXml:
    return satellitesXmlText(rows, satelliteName, position);
  case TransponderListFormat::VdrChannels:
    return vdrChannelsText(rows, position);
  }
  // Reached only for a value outside the enum, giving an empty text with no warnings.
  return {};
}

} // namespace korvane
