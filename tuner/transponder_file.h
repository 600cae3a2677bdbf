#pragma once
// The transponder file of one orbital position: <PositionCode>.ini in the
// program folder. Section "DVB" holds the rows (key "0" the count, keys 1 to n
// one line each: frequency,polarization,symbol rate,FEC); "SATTYPE" and
// "UPDATE" say what was imported when, for other readers of the file.

#include "tuner/ini_profile.h"
#include "tuner/result.h"
#include "tuner/transponder.h"

#include <string>
#include <vector>

namespace korvane {

// programFolder (with its trailing '/') + code + ".ini".
std::string TransponderFile(const std::string &programFolder, const std::string &positionCode);

// One file line as a row. Split at the first comma (frequency), the next
// comma (polarization) and the next (symbol rate); the rest, commas and all,
// is the FEC text, "auto" when there is no third comma. An empty frequency or
// symbol rate becomes "0", an empty polarization "H"; a frequency or symbol
// rate that is not a decimal integer leaves its cell at 0.
TTransponder transponderFromLine(const std::string &line);

// A row as a file line: Freq,Polarization,Symbol,FEC.
std::string transponderLine(const TTransponder &row);

// The rows of a profile: keys 1 to n of "DVB", n from key "0" (no rows when
// it is missing, not an integer or not positive); a missing key reads as "-".
std::vector<TTransponder> transpondersFromProfile(const IniProfile &profile);

// LoadTransponderFile: the rows of the file at `path`; none when the file is
// missing or cannot be read.
std::vector<TTransponder> LoadTransponderFile(const std::string &path);

// The most rows a transponder file is read with, whatever its count says.
inline constexpr int32_t kMaxTransponderRows = 65536;

// What an import writes besides the rows.
struct TransponderFileHeader {
  std::string positionCode;  // SATTYPE 1
  std::string satelliteName; // SATTYPE 2
  std::string dateText;      // UPDATE 0: the import date in the user's short date format
  int dayNumber = 0;         // UPDATE 1: see importDayNumber
  std::string makerAddress;  // UPDATE 2
};

// The day number of an import at a local date-time (days since 1899-12-30):
// its Modified Julian Date minus 51548, rounded to the nearest integer, a tie
// going to the even one.
int importDayNumber(double localDateTime);

// Writes the header and the rows into `profile` key by key, in the import's
// order. Keys of an earlier, longer import stay; readers use keys 1 to n.
void storeTransponders(IniProfile &profile, const TransponderFileHeader &header, const std::vector<TTransponder> &rows);

// Updates the file at `path` with storeTransponders (creating it when
// missing). The old file is replaced only by a complete new one; on failure
// it is left whole and the error is "Unable to write to <path>".
Result<bool> writeTransponderFile(const std::string &path, const TransponderFileHeader &header,
                                  const std::vector<TTransponder> &rows);

} // namespace korvane
