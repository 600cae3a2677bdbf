/*
 * Keeps an INI file as its own lines, so that it can be written back with its layout unchanged.
 * The first section holds the lines before any header and has no header line of its own. Each
 * section keeps its lines, a tail of blank-looking lines not yet followed by an entry, and a
 * folded key index that points at the first line with each key. Wholly empty lines are not stored:
 * they are counted on the line before them. value and keys read through the indexes; setValue
 * replaces a line in place or inserts one after the last entry; text writes everything out with
 * CRLF endings.
 */
#include "tuner/ini_profile.h"

#include "common/bounded_file.h"
#include "common/safe_file.h"
#include "tuner/text_lines.h"

#include <utility>

namespace korvane {

namespace {

// Only spaces and tabs are trimmed.
std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t'))
    ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
    --e;
  return s.substr(b, e - b);
}

// Names compare without regard to ASCII case, whatever the C locale says.
std::string folded(std::string_view name) {
  std::string out(name);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  const std::string_view t = trim(line);
  if (t.size() < 2 || t.front() != '[')
    return std::nullopt;
  const size_t close = t.find(']');
  if (close == std::string_view::npos)
    return std::nullopt;
  // Whatever follows the ']' is ignored: "[ Main ] x" gives "Main".
  return trim(t.substr(1, close - 1));
}

// The key of a "key=value" line (comments and blank lines have none).
std::optional<std::string_view> keyOf(std::string_view line) {
  const std::string_view t = trim(line);
  if (t.empty() || t.front() == ';')
    return std::nullopt;
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos)
    return std::nullopt;
  // The key is cut at the first '=' and trimmed: "a = b=c" gives "a".
  return trim(t.substr(0, eq));
}

// Keeps a new key or value from breaking into extra lines on output.
std::string singleLine(std::string s) {
  for (char &c : s)
    if (c == '\r' || c == '\n')
      c = ' ';
  return s;
}

} // namespace

void IniProfile::addLine(Section &section, std::string line) {
  // A truly empty line is only counted: two empty lines after "a=1" leave that line with
  // emptyAfter 2.
  if (line.empty()) {
    Line &before = !section.tail.empty()    ? section.tail.back()
                   : !section.lines.empty() ? section.lines.back()
                                            : section.header;
    ++before.emptyAfter;
    return;
  }
  // Whitespace-only lines wait in the tail. If no entry follows them they stay after the entries,
  // and setValue inserts before them.
  if (trim(line).empty()) {
    section.tail.push_back({std::move(line)});
    return;
  }
  // The blank lines before it are inside the section now; each line moves
  // at most once.
  for (Line &blank : section.tail)
    section.lines.push_back(std::move(blank));
  section.tail.clear();
  const size_t index = section.lines.size();
  if (&section != &sections_.front()) // keys before the first section are never read
    if (auto key = keyOf(line))
      if (section.keys.emplace(folded(*key), index).second)
        section.keyOrder.push_back(index);
  section.lines.push_back({std::move(line)});
}

void IniProfile::addSection(std::string header) {
  // Only the first section of a name is read and written.
  sectionIndex_.emplace(folded(*sectionOf(header)), sections_.size());
  sections_.emplace_back().header.text = std::move(header);
}

const IniProfile::Section *IniProfile::find(const std::string &section) const {
  const auto found = sectionIndex_.find(folded(section));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

IniProfile IniProfile::parse(std::string_view text) {
  IniProfile profile;
  forEachLine(text, [&](std::string_view line) {
    if (sectionOf(line))
      profile.addSection(std::string(line));
    else
      profile.addLine(profile.sections_.back(), std::string(line));
  });
  return profile;
}

std::optional<std::string> IniProfile::value(const std::string &section, const std::string &key) const {
  const Section *s = find(section);
  if (s == nullptr)
    return std::nullopt;
  const auto found = s->keys.find(folded(key));
  if (found == s->keys.end())
    return std::nullopt;
  const std::string &line = s->lines[found->second].text;
  // The value is everything after the first '='. A matching pair of quotes is stripped: "\"a b\""
  // gives a b, while 'x" is kept as it is.
  std::string_view v = trim(std::string_view(line).substr(line.find('=') + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

std::vector<std::string> IniProfile::keys(const std::string &section) const {
  std::vector<std::string> names;
  if (const Section *s = find(section)) {
    names.reserve(s->keyOrder.size());
    for (size_t index : s->keyOrder)
      names.emplace_back(*keyOf(s->lines[index].text));
  }
  return names;
}

void IniProfile::setValue(const std::string &section, const std::string &key, const std::string &value) {
  std::string newLine = singleLine(key) + "=" + singleLine(value);
  const auto found = sectionIndex_.find(folded(section));
  if (found == sectionIndex_.end()) {
    // A section that does not exist yet is added at the end of the file.
    addSection("[" + singleLine(section) + "]");
    addLine(sections_.back(), std::move(newLine));
    return;
  }
  Section &s = sections_[found->second];
  if (const auto line = s.keys.find(folded(key)); line != s.keys.end()) {
    // Only the text is replaced, so the empty lines counted after it stay.
    s.lines[line->second].text = std::move(newLine);
    return;
  }
  // After the section's last entry, before the blank lines that end it.
  Line &last = s.lines.empty() ? s.header : s.lines.back();
  // The empty lines move onto the new line, so they still follow the section's last entry: with
  // one empty line after "a=1", the new line carries that one.
  const size_t empty = std::exchange(last.emptyAfter, 0);
  const size_t at = s.lines.size();
  s.lines.push_back({std::move(newLine), empty});
  if (auto k = keyOf(s.lines[at].text); k && s.keys.emplace(folded(*k), at).second)
    s.keyOrder.push_back(at);
}

std::string IniProfile::text() const {
  // Two bytes of CRLF for the line and for each empty line after it.
  const auto lineSize = [](const Line &line) { return line.text.size() + 2 + 2 * line.emptyAfter; };
  size_t size = 0;
  for (const Section &s : sections_) {
    size += lineSize(s.header);
    for (const auto *part : {&s.lines, &s.tail})
      for (const Line &line : *part)
        size += lineSize(line);
  }
  std::string out;
  out.reserve(size);
  const auto append = [&out](const Line &line, bool withText) {
    if (withText)
      out.append(line.text).append("\r\n");
    for (size_t i = 0; i < line.emptyAfter; ++i)
      out.append("\r\n");
  };
  for (const Section &s : sections_) {
    // Empty lines counted after the first section's missing header are still written.
    append(s.header, &s != &sections_.front()); // the first has no header line
    for (const auto *part : {&s.lines, &s.tail})
      for (const Line &line : *part)
        append(line, true);
  }
  return out;
}

Result<IniProfile> iniProfileFromBytes(std::string_view bytes, const std::string &path) {
  size_t mark = 0;
  // mark is moved past any mark that textStart finds at the start of the text. Text it takes for
  // UTF-16 is refused.
  if (textStart(bytes, mark) == TextStart::Utf16)
    return Result<IniProfile>::fail("Cannot read " + path + ": " + kUtf16Problem);
  return Result<IniProfile>::ok(IniProfile::parse(bytes.substr(mark)));
}

Result<IniProfile> loadIniProfile(const std::string &path, size_t maxBytes) {
  const FileRead read = readBoundedFile(path, maxBytes);
  // A missing file gives an empty profile, not an error.
  if (read.status == FileReadStatus::Missing)
    return Result<IniProfile>::ok(IniProfile{});
  if (!read.ok())
    return Result<IniProfile>::fail(cannotReadMessage(path, read, maxBytes));
  return iniProfileFromBytes(read.bytes, path);
}

Status saveIniProfile(const IniProfile &profile, const std::string &path) {
  // Written beside the file, synced and renamed over it: a failed write
  // leaves the old transponder list whole.
  return replaceFileSafely(path, profile.text()).withContext("Unable to write to " + path);
}

} // namespace korvane
