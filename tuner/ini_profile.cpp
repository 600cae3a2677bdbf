#include "tuner/ini_profile.h"

#include "common/safe_file.h"
#include "tuner/text_lines.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace korvane {

namespace {

std::string trim(const std::string &s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t'))
    ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
    --e;
  return s.substr(b, e - b);
}

bool sameName(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The section name of a "[name]" line.
std::optional<std::string> sectionOf(const std::string &line) {
  const std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[')
    return std::nullopt;
  const size_t close = t.find(']');
  if (close == std::string::npos)
    return std::nullopt;
  return trim(t.substr(1, close - 1));
}

// The key of a "key=value" line (comments and blank lines have none).
std::optional<std::string> keyOf(const std::string &line) {
  const std::string t = trim(line);
  if (t.empty() || t.front() == ';')
    return std::nullopt;
  const size_t eq = t.find('=');
  if (eq == std::string::npos)
    return std::nullopt;
  return trim(t.substr(0, eq));
}

std::string singleLine(std::string s) {
  for (char &c : s)
    if (c == '\r' || c == '\n')
      c = ' ';
  return s;
}

} // namespace

IniProfile IniProfile::parse(const std::string &text) {
  IniProfile profile;
  profile.lines_ = splitLines(text);
  return profile;
}

std::optional<std::string> IniProfile::value(const std::string &section, const std::string &key) const {
  bool inSection = false, seenSection = false;
  for (const std::string &line : lines_) {
    if (auto name = sectionOf(line)) {
      if (inSection)
        return std::nullopt; // only the first section of that name is read
      inSection = !seenSection && sameName(*name, section);
      seenSection = seenSection || inSection;
      continue;
    }
    if (!inSection)
      continue;
    if (auto k = keyOf(line); k && sameName(*k, key)) {
      std::string v = trim(line.substr(line.find('=') + 1));
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return std::nullopt;
}

void IniProfile::setValue(const std::string &section, const std::string &key, const std::string &value) {
  const std::string newLine = singleLine(key) + "=" + singleLine(value);
  size_t i = 0;
  while (i < lines_.size() && !(sectionOf(lines_[i]) && sameName(*sectionOf(lines_[i]), section)))
    ++i;
  if (i == lines_.size()) {
    lines_.push_back("[" + singleLine(section) + "]");
    lines_.push_back(newLine);
    return;
  }
  size_t lastEntry = i; // the last non-blank line of the section
  for (size_t j = i + 1; j < lines_.size() && !sectionOf(lines_[j]); ++j) {
    if (auto k = keyOf(lines_[j]); k && sameName(*k, key)) {
      lines_[j] = newLine;
      return;
    }
    if (!trim(lines_[j]).empty())
      lastEntry = j;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), newLine);
}

std::string IniProfile::text() const {
  std::string out;
  for (const std::string &line : lines_)
    out += line + "\r\n";
  return out;
}

Result<IniProfile> loadIniProfile(const std::string &path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return Result<IniProfile>::ok(IniProfile{});
  // Only a regular file is read: a stream over a folder throws from its
  // buffer instead of reporting a failure.
  if (!std::filesystem::is_regular_file(path, ec))
    return Result<IniProfile>::fail("Unable to read " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return Result<IniProfile>::fail("Unable to read " + path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return Result<IniProfile>::fail("Unable to read " + path);
  return Result<IniProfile>::ok(IniProfile::parse(text));
}

Result<bool> saveIniProfile(const IniProfile &profile, const std::string &path) {
  // Written beside the file, synced and renamed over it: a failed write
  // leaves the old transponder list whole.
  if (replaceFileSafely(path, profile.text()))
    return Result<bool>::fail("Unable to write to " + path);
  return Result<bool>::ok(true);
}

} // namespace korvane
