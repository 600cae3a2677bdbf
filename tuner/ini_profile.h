#pragma once
// INI profile files: [section] lines, then key=value lines. Names of sections
// and keys compare without regard to (ASCII) case; values are 8-bit text kept
// byte for byte. Updating a key rewrites only its own line, so comments, other
// keys and their order stay as they were. Parsing works on a string, so the
// format needs no file; loading and saving are separate.

#include "tuner/result.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

class IniProfile {
public:
  // Any text is accepted: lines it does not understand are kept unchanged.
  // Lines end at CR, LF or CR LF.
  static IniProfile parse(const std::string &text);

  // The value of `key` in `section` (the first of each when repeated), with
  // the blanks around it removed and one pair of enclosing quotes taken off;
  // empty when the section or key is missing.
  std::optional<std::string> value(const std::string &section, const std::string &key) const;

  // Sets `key` in `section`, replacing its line or adding it at the end of the
  // section (the section is added at the end of the file when missing). Line
  // breaks in the value are written as blanks, so a value cannot add lines.
  void setValue(const std::string &section, const std::string &key, const std::string &value);

  // The whole profile as text, lines ending in CR LF.
  std::string text() const;

private:
  std::vector<std::string> lines_;
};

// Reads the profile at `path`. A missing file is an empty profile; a file
// that exists and cannot be read is an error naming it.
Result<IniProfile> loadIniProfile(const std::string &path);

// Writes `profile` to `path` as a whole: into a temporary file beside it that
// then replaces the old one, so a failed write leaves the old file unchanged.
// The error is "Unable to write to <path>". The file is created when missing.
Result<bool> saveIniProfile(const IniProfile &profile, const std::string &path);

} // namespace korvane
