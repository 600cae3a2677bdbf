#pragma once
// The settings file of a stand-in card: "key = value" lines, '#' starts a
// comment. It says how the simulated card behaves (how many cards, lock,
// signal level, bit error rate, which operations fail ...). A missing file or
// key gives the default the caller names, so an absent file is a healthy card.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace korvane::standin {

// The whole of the file at `path` when it is a regular file of at most
// `maxBytes`; nothing otherwise. It is opened without waiting, so a named
// pipe at that name is refused, never waited on (a card layer's call must not
// hang on a file in its folder).
std::optional<std::string> readDeviceFolderFile(const std::string &path, size_t maxBytes);

class StandinSettings {
public:
  // Reads `path`; a missing or unreadable file gives empty settings.
  static StandinSettings load(const std::string &path);

  // The value of `key` as an integer (decimal, or hexadecimal with 0x), or
  // `fallback` when the key is missing or not a number.
  long long integer(const std::string &key, long long fallback) const;
  // The value of `key` as a floating-point number, or `fallback`.
  double number(const std::string &key, double fallback) const;
  std::string text(const std::string &key, const std::string &fallback) const;

  // True when the comma-separated list under "fail" names `operation`, or
  // names exactly the recorded call text `call` (e.g. "EnableDataDMA(1)",
  // "AddPid(1,19)": commas inside parentheses do not separate).
  bool fails(const std::string &operation, const std::string &call) const;

private:
  std::map<std::string, std::string> values_;
};

// The folder every stand-in reads its files from: "Device/" below the
// process's current directory, which is the program folder once a plug-in is
// loaded.
std::string deviceFile(const std::string &name);

} // namespace korvane::standin
