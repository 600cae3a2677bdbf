#include "standin_settings.h"

#include "common/bounded_file.h"

#include <cstdlib>
#include <sstream>

namespace korvane::standin {

namespace {

// A settings file or class table of more than this is no card's.
constexpr size_t kMaxSettingsBytes = 1024 * 1024;

std::string trimmed(const std::string &s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

} // namespace

std::optional<std::string> readDeviceFolderFile(const std::string &path, size_t maxBytes) {
  FileRead read = readBoundedFile(path, maxBytes);
  if (!read.ok())
    return std::nullopt;
  return std::move(read.bytes);
}

StandinSettings StandinSettings::load(const std::string &path) {
  StandinSettings settings;
  std::istringstream in(readDeviceFolderFile(path, kMaxSettingsBytes).value_or(""));
  std::string line;
  while (std::getline(in, line)) {
    // A '#' anywhere cuts the rest of the line, so no value can contain '#'.
    if (const auto hash = line.find('#'); hash != std::string::npos)
      line.erase(hash);
    // Only the first '=' splits, so a value may contain more of them. A later line with the same
    // key replaces the earlier value.
    const auto eq = line.find('=');
    if (eq == std::string::npos)
      continue;
    const std::string key = trimmed(line.substr(0, eq));
    if (!key.empty())
      settings.values_[key] = trimmed(line.substr(eq + 1));
  }
  return settings;
}

long long StandinSettings::integer(const std::string &key, long long fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.empty())
    return fallback;
  char *end = nullptr;
  // Base 0 reads "0x1F" as 31 but also "010" as 8 (octal). Any trailing character, as in "12dB",
  // gives the fallback.
  const long long value = std::strtoll(it->second.c_str(), &end, 0);
  return *end == '\0' ? value : fallback;
}

double StandinSettings::number(const std::string &key, double fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.empty())
    return fallback;
  char *end = nullptr;
  const double value = std::strtod(it->second.c_str(), &end);
  return *end == '\0' ? value : fallback;
}

// Unlike integer and number, an empty value is returned as it is rather than replaced by the
// fallback.
std::string StandinSettings::text(const std::string &key, const std::string &fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool StandinSettings::fails(const std::string &operation, const std::string &call) const {
  const auto it = values_.find("fail");
  if (it == values_.end())
    return false;
  // Items are separated by commas outside parentheses, so that a call with
  // several arguments is one item.
  const std::string &list = it->second;
  int depth = 0;
  size_t start = 0;
  // The end of the string counts as a comma, so the last item is checked too. Example:
  // "AddPid(1,19), Tune" yields the items "AddPid(1,19)" and "Tune". depth restarts at each item,
  // so a stray ')' cannot carry over to the next item.
  for (size_t i = 0; i <= list.size(); ++i) {
    const char c = i < list.size() ? list[i] : ',';
    if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
    else if (c == ',' && depth <= 0) {
      const std::string item = trimmed(list.substr(start, i - start));
      if (!item.empty() && (item == operation || item == call))
        return true;
      start = i + 1;
      depth = 0;
    }
  }
  return false;
}

std::string deviceFile(const std::string &name) { return "Device/" + name; }

} // namespace korvane::standin
