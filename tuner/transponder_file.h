#pragma once
// The transponder file of one orbital position: <PositionCode>.ini in the
// program folder. Section "DVB" holds the rows (key "0" the count, keys 1 to n
// one line each: frequency,polarization,symbol rate,FEC); "SATTYPE" and
// "UPDATE" say what was imported when, for other readers of the file.

#include "common/result.h"
#include "sun/date_time.h"
#include "tuner/ini_profile.h"
#include "tuner/transponder.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// programFolder (with its trailing '/') + code + ".ini".
std::string TransponderFile(const std::string &programFolder, const std::string &positionCode);
// code + ".ini", the file's name in its folder.
std::string transponderFileName(const std::string &positionCode);

// One file line as a row. Split at the first comma (frequency), the next
// comma (polarization) and the next (symbol rate); the rest, commas and all,
// is the FEC text, "auto" when there is no third comma (read by
// readFecFileText). An empty frequency or symbol rate becomes "0", an empty
// polarization "H"; a frequency or symbol rate that is not a decimal integer
// leaves its cell at 0, a polarization other than H, V, L or R is Unknown.
Transponder transponderFromLine(const std::string &line);

// A row as a file line: Freq,Polarization,Symbol,FEC.
std::string transponderLine(const Transponder &row);

// The most rows a transponder file is read with, whatever its count says,
// and the most an import writes.
inline constexpr int32_t kMaxTransponderRows = 65536;
// The largest transponder file read: one of 65,536 rows is about 2.5 MB.
inline constexpr size_t kMaxTransponderFileBytes = kMaxProfileBytes;

// The rows read from a profile, and what did not add up, in words that name
// the file.
struct TransponderRows {
  std::vector<Transponder> rows;
  std::vector<std::string> warnings;
};

// The rows of a profile: keys 1 to n of "DVB", n from key "0" (no rows when
// it is missing, not an integer or not positive), but never past the last of
// those keys the section holds nor past `maxRows`: a count larger than the
// rows present gives the rows present, with a warning naming `name`. A key
// missing before the last one reads as "-".
TransponderRows readTransponderRows(const IniProfile &profile, const std::string &name = "the transponder file",
                                    int32_t maxRows = kMaxTransponderRows);

// readTransponderRows without the warnings.
std::vector<Transponder> transpondersFromProfile(const IniProfile &profile);

struct TransponderLimits {
  size_t maxBytes = kMaxTransponderFileBytes;
  int32_t maxRows = kMaxTransponderRows;
};

// What a transponder file holds, given its bytes (`path` names it in the
// messages): its rows with warnings about its row count, or the error that says
// why it cannot be read ("Cannot read <path>: <reason>": larger than the
// limit, UTF-16 text).
Result<TransponderRows> transponderFileFromBytes(std::string_view bytes, const std::string &path,
                                                 const TransponderLimits &limits = {});

// Reads the file at `path`: opened without waiting on a FIFO, read whole only
// when it is a regular file within the limit. A missing file holds no rows;
// one that is there but cannot be read fails with "Cannot read <path>:
// <reason>" (not a regular file, larger than the limit, UTF-16 text, refused
// by the system).
Result<TransponderRows> readTransponderFile(const std::string &path, const TransponderLimits &limits = {});

// LoadTransponderFile: the rows of the file at `path` (none when the file is
// missing), or, when it is there but cannot be read, readTransponderFile's
// message saying why.
Result<std::vector<Transponder>> loadTransponderFile(const std::string &path);

// What an import writes besides the rows.
struct TransponderFileHeader {
  std::string positionCode;  // SATTYPE 1
  std::string satelliteName; // SATTYPE 2
  std::string dateText;      // UPDATE 0: the import date in the user's short date format
  int dayNumber = 0;         // UPDATE 1: see importDayNumber
  std::string makerAddress;  // UPDATE 2
};

// The day number of an import at a local date-time: its Modified Julian Date
// minus 51548, rounded to the nearest integer, a tie going to the even one.
int importDayNumber(DateTime localDateTime);

// Writes the header and the rows into `profile` key by key, in the import's
// order. Keys of an earlier, longer import stay; readers use keys 1 to n.
void storeTransponders(IniProfile &profile, const TransponderFileHeader &header, const std::vector<Transponder> &rows);

// Updates the file at `path` with storeTransponders (creating it when
// missing). The old file is replaced only by a complete new one; on failure
// it is left whole. An old file that cannot be read is not replaced: its
// error is "Cannot read <path>: <reason>". Something at `path` that is not a
// regular file, more than kMaxTransponderRows rows, a file that would grow
// past kMaxTransponderFileBytes (so no reader would take it) or a failed save
// give "Unable to write to <path>: <reason>" (for a failed save the system's
// words, "No space left on device").
Status writeTransponderFile(const std::string &path, const TransponderFileHeader &header,
                            const std::vector<Transponder> &rows);

} // namespace korvane
