#include "tuner/transponder_file.h"

#include <algorithm>

#include "common/bounded_file.h"
#include "common/numbers.h"
#include "common/safe_file.h"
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

constexpr double kDayNumberBase = 51548.0; // 2000-01-05

} // namespace

std::string TransponderFile(const std::string &programFolder, const std::string &positionCode) {
  return programFolder + transponderFileName(positionCode);
}

std::string transponderFileName(const std::string &positionCode) { return positionCode + ".ini"; }

Transponder transponderFromLine(const std::string &line) {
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
  Transponder row;
  row.frequencyMhz = parseInteger(f1).value_or(0);
  row.symbolRateKsps = parseInteger(f3).value_or(0);
  row.polarization = polarizationOfLetter(f2);
  readFecFileText(f4, row);
  return row;
}

std::string transponderLine(const Transponder &row) {
  return std::to_string(row.frequencyMhz) + "," + std::string(polarizationLetter(row.polarization)) + "," +
         std::to_string(row.symbolRateKsps) + "," + fecFileText(row);
}

TransponderRows readTransponderRows(const IniProfile &profile, const std::string &name, int32_t maxRows) {
  TransponderRows read;
  const auto count = parseInteger(profile.value("DVB", "0").value_or(""));
  if (!count || *count <= 0)
    return read;
  // A damaged count cannot make the reader run for ever nor invent rows: the
  // rows end at the last key the section holds, and no position has anywhere
  // near kMaxTransponderRows transponders.
  const int32_t cap = std::min(*count, maxRows);
  int32_t last = 0;
  for (const std::string &key : profile.keys("DVB"))
    if (const auto k = parseInteger(key); k && *k > last && *k <= cap && std::to_string(*k) == key)
      last = *k;
  read.rows.reserve(static_cast<size_t>(last));
  for (int32_t k = 1; k <= last; ++k)
    read.rows.push_back(transponderFromLine(profile.value("DVB", std::to_string(k)).value_or("-")));

  const std::string rows = last == 0 ? std::string("no rows") : last == 1 ? "1 row" : std::to_string(last) + " rows";
  if (*count > maxRows)
    read.warnings.push_back(name + " says it holds " + std::to_string(*count) + " rows, more than the " +
                            std::to_string(maxRows) + " a transponder file may hold: " + rows + " read");
  else if (last < *count)
    read.warnings.push_back(name + " says it holds " + std::to_string(*count) + " rows but " +
                            (last == 0 ? std::string("holds none") : "its last row is row " + std::to_string(last)) +
                            ": " + rows + " read");
  return read;
}

std::vector<Transponder> transpondersFromProfile(const IniProfile &profile) {
  return readTransponderRows(profile).rows;
}

Result<TransponderRows> transponderFileFromBytes(std::string_view bytes, const std::string &path,
                                                 const TransponderLimits &limits) {
  if (bytes.size() > limits.maxBytes) {
    FileRead tooLarge;
    tooLarge.status = FileReadStatus::TooLarge;
    return Result<TransponderRows>::fail(cannotReadMessage(path, tooLarge, limits.maxBytes));
  }
  const Result<IniProfile> profile = iniProfileFromBytes(bytes, path);
  if (!profile)
    return Result<TransponderRows>::fail(profile.error);
  return Result<TransponderRows>::ok(readTransponderRows(*profile, path, limits.maxRows));
}

Result<TransponderRows> readTransponderFile(const std::string &path, const TransponderLimits &limits) {
  const FileRead read = readBoundedFile(path, limits.maxBytes);
  if (read.status == FileReadStatus::Missing)
    return Result<TransponderRows>::ok({});
  if (!read.ok())
    return Result<TransponderRows>::fail(cannotReadMessage(path, read, limits.maxBytes));
  return transponderFileFromBytes(read.bytes, path, limits);
}

Result<std::vector<Transponder>> loadTransponderFile(const std::string &path) {
  Result<TransponderRows> contents = readTransponderFile(path);
  if (!contents)
    return Result<std::vector<Transponder>>::fail(std::move(contents.error));
  return Result<std::vector<Transponder>>::ok(std::move(contents.value->rows));
}

int importDayNumber(DateTime localDateTime) {
  return static_cast<int>(roundHalfEven(localDateTime.modifiedJulianDate() - kDayNumberBase));
}

void storeTransponders(IniProfile &profile, const TransponderFileHeader &header, const std::vector<Transponder> &rows) {
  profile.setValue("SATTYPE", "1", header.positionCode);
  profile.setValue("SATTYPE", "2", header.satelliteName);
  profile.setValue("DVB", "0", std::to_string(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    profile.setValue("DVB", std::to_string(r + 1), transponderLine(rows[r]));
  profile.setValue("UPDATE", "0", header.dateText);
  profile.setValue("UPDATE", "1", std::to_string(header.dayNumber));
  profile.setValue("UPDATE", "2", header.makerAddress);
}

Status writeTransponderFile(const std::string &path, const TransponderFileHeader &header,
                            const std::vector<Transponder> &rows) {
  const std::string unable = "Unable to write to " + path;
  if (rows.size() > static_cast<size_t>(kMaxTransponderRows))
    return Status::fail(unable + ": " + std::to_string(rows.size()) + " rows, more than the " +
                        std::to_string(kMaxTransponderRows) + " a transponder file may hold");
  // The old file's other keys are kept, so it must be read first; one that
  // cannot be read is left as it is.
  const FileRead old = readBoundedFile(path, kMaxTransponderFileBytes);
  if (old.status == FileReadStatus::NotAFile)
    return Status::fail(unable + ": " + fileReadProblem(old, kMaxTransponderFileBytes));
  if (!old.ok() && old.status != FileReadStatus::Missing)
    return Status::fail(cannotReadMessage(path, old, kMaxTransponderFileBytes));
  Result<IniProfile> profile = old.ok() ? iniProfileFromBytes(old.bytes, path) : Result<IniProfile>::ok(IniProfile{});
  if (!profile)
    return Status::fail(profile.error);
  IniProfile updated = std::move(*profile.value);
  storeTransponders(updated, header, rows);
  const std::string text = updated.text();
  if (text.size() > kMaxTransponderFileBytes)
    return Status::fail(unable + ": it would be larger than " + byteSizeText(kMaxTransponderFileBytes) +
                        ", more than a transponder file may be");
  // Written beside the file, synced and renamed over it: a failed write
  // leaves the old transponder list whole.
  return replaceFileSafely(path, text).withContext(unable);
}

} // namespace korvane
