#include "tuner/transponder_file.h"

#include <algorithm>

#include "common/numbers.h"
#include "tuner/integer_text.h"

namespace korvane {

namespace {

// The text before the first comma of `s` (empty when it has none); `s`
// becomes the text after that comma (all of itself when there is none).
std::string takeField(std::string &s) {
  const size_t comma = s.find(',');
  if (comma == std::string::npos)
    return {};
  std::string field = s.substr(0, comma);
  s.erase(0, comma + 1);
  return field;
}

// The Modified Julian Date of the date-time scale's day 0, 1899-12-30.
constexpr double kMjdOfDayZero = 15018.0;
constexpr double kDayNumberBase = 51548.0; // 2000-01-05

} // namespace

std::string TransponderFile(const std::string &programFolder, const std::string &positionCode) {
  return programFolder + positionCode + ".ini";
}

TTransponder transponderFromLine(const std::string &line) {
  std::string s = line;
  std::string f1 = takeField(s);
  std::string f2 = takeField(s);
  std::string f3, f4;
  if (const size_t comma = s.find(','); comma != std::string::npos) {
    f3 = s.substr(0, comma);
    f4 = s.substr(comma + 1);
  } else {
    f3 = s;
    f4 = "auto";
  }
  if (f3.empty())
    f3 = "0";
  if (f1.empty())
    f1 = "0";
  if (f2.empty())
    f2 = "H";
  TTransponder row;
  row.FreqMHz = parseInteger(f1).value_or(0);
  row.SymbolRateKs = parseInteger(f3).value_or(0);
  row.Polarization = f2;
  row.FecText = f4;
  return row;
}

std::string transponderLine(const TTransponder &row) {
  return std::to_string(row.FreqMHz) + "," + row.Polarization + "," + std::to_string(row.SymbolRateKs) + "," +
         row.FecText;
}

std::vector<TTransponder> transpondersFromProfile(const IniProfile &profile) {
  std::vector<TTransponder> rows;
  const auto count = parseInteger(profile.value("DVB", "0").value_or(""));
  if (!count || *count <= 0)
    return rows;
  // A damaged count cannot make the reader run for ever: no position has
  // anywhere near this many transponders.
  const int32_t n = std::min<int32_t>(*count, kMaxTransponderRows);
  for (int32_t k = 1; k <= n; ++k)
    rows.push_back(transponderFromLine(profile.value("DVB", std::to_string(k)).value_or("-")));
  return rows;
}

std::vector<TTransponder> LoadTransponderFile(const std::string &path) {
  auto profile = loadIniProfile(path);
  if (!profile)
    return {};
  return transpondersFromProfile(*profile);
}

int importDayNumber(double localDateTime) {
  return static_cast<int>(roundHalfEven(static_cast<long double>(localDateTime) + kMjdOfDayZero - kDayNumberBase));
}

void storeTransponders(IniProfile &profile, const TransponderFileHeader &header,
                       const std::vector<TTransponder> &rows) {
  profile.setValue("SATTYPE", "1", header.positionCode);
  profile.setValue("SATTYPE", "2", header.satelliteName);
  profile.setValue("DVB", "0", std::to_string(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    profile.setValue("DVB", std::to_string(r + 1), transponderLine(rows[r]));
  profile.setValue("UPDATE", "0", header.dateText);
  profile.setValue("UPDATE", "1", std::to_string(header.dayNumber));
  profile.setValue("UPDATE", "2", header.makerAddress);
}

Result<bool> writeTransponderFile(const std::string &path, const TransponderFileHeader &header,
                                  const std::vector<TTransponder> &rows) {
  auto profile = loadIniProfile(path);
  if (!profile)
    return Result<bool>::fail("Unable to write to " + path);
  IniProfile updated = *profile;
  storeTransponders(updated, header, rows);
  return saveIniProfile(updated, path);
}

} // namespace korvane
