#include "sun/report_file.h"

#include "common/safe_file.h"
#include "sun/text_encoding.h"

#include <filesystem>

namespace korvane {

namespace {

std::filesystem::path pathFromUtf8(const std::string &s) {
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

} // namespace

std::string reportFileBytes(const std::vector<std::string> &lines) {
  std::string bytes;
  for (const std::string &line : lines) {
    bytes += toWindows1251(line);
    bytes += "\r\n";
  }
  return bytes;
}

Status saveReportFile(const std::string &path, const std::vector<std::string> &lines) {
  return replaceFileSafely(pathFromUtf8(path), reportFileBytes(lines))
      .withContext("Cannot save the report to \"" + path + "\"");
}

} // namespace korvane
