#pragma once
// INI profile files: [section] lines, then key=value lines. Names of sections
// and keys compare without regard to (ASCII) case; values are 8-bit text kept
// byte for byte. Updating a key rewrites only its own line, so comments, other
// keys and their order stay as they were. Parsing works on a string, so the
// format needs no file; loading and saving are separate.
//
// Reading a key and updating one take constant time (the sections and keys
// are indexed when the text is parsed), so a file of n keys is read or
// written in time proportional to n.

#include "common/result.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvane {

// The largest profile file read. The program's own profiles are transponder
// files, and one of the most rows a file may hold (65,536) is about 2.5 MB.
inline constexpr size_t kMaxProfileBytes = 5 * 1024 * 1024;

class IniProfile {
public:
  // Any text is accepted: lines it does not understand are kept unchanged.
  // Lines end at CR, LF or CR LF.
  static IniProfile parse(std::string_view text);

  // The value of `key` in `section` (the first of each when repeated), with
  // the blanks around it removed and one pair of enclosing quotes taken off;
  // empty when the section or key is missing.
  std::optional<std::string> value(const std::string &section, const std::string &key) const;

  // The keys of `section` (the first section of that name), each once, in the
  // order of their first lines.
  std::vector<std::string> keys(const std::string &section) const;

  // Sets `key` in `section`, replacing its line or adding it at the end of the
  // section (the section is added at the end of the file when missing). Line
  // breaks in the value are written as blanks, so a value cannot add lines.
  void setValue(const std::string &section, const std::string &key, const std::string &value);

  // The whole profile as text, lines ending in CR LF.
  std::string text() const;

private:
  // A line and the number of empty lines after it: a file of nothing but
  // line ends costs no memory per line.
  struct Line {
    std::string text;
    size_t emptyAfter = 0;
  };
  // The lines from one section line up to the next; the lines before the
  // first section form a section without a header line.
  struct Section {
    Line header;             // the "[name]" line as it stands
    std::vector<Line> lines; // up to the last line that is not blank
    std::vector<Line> tail;  // the lines of blanks and tabs after it
    // The key of each entry (folded to lower case) and the index of its
    // first line; later lines with the same key are never read.
    std::unordered_map<std::string, size_t> keys;
    std::vector<size_t> keyOrder; // indexes of the first lines, in file order
  };
  void addLine(Section &section, std::string line);
  void addSection(std::string header);
  const Section *find(const std::string &section) const;

  // A deque: a file of a million sections grows without moving the ones
  // read so far.
  std::deque<Section> sections_ = std::deque<Section>(1);
  // Each section name (folded) and the first section of that name.
  std::unordered_map<std::string, size_t> sectionIndex_;
};

// A profile from a file's bytes. A UTF-8 byte-order mark is skipped; UTF-16
// text is refused, naming `path`: "Cannot read <path>: it is UTF-16 text ...".
Result<IniProfile> iniProfileFromBytes(std::string_view bytes, const std::string &path);

// Reads the profile at `path`. A missing file is an empty profile; anything
// else that cannot be read (not a regular file, larger than `maxBytes`, UTF-16
// text, refused by the system) is an error "Cannot read <path>: <reason>".
Result<IniProfile> loadIniProfile(const std::string &path, size_t maxBytes = kMaxProfileBytes);

// Writes `profile` to `path` as a whole: into a temporary file beside it that
// then replaces the old one, so a failed write leaves the old file unchanged.
// The error is "Unable to write to <path>: <reason>". The file is created when missing.
Status saveIniProfile(const IniProfile &profile, const std::string &path);

} // namespace korvane
