#pragma once
// Readers of single option values. Each takes the whole text and gives a
// value, or nothing when the text is not one; none throws.

#include "cli/options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace korvane::cli {

// A site coordinate as DEG[:MIN] followed by its hemisphere letter, for
// example 56:46N, 33:52S, 37:08E, 0.5W, or as signed decimal degrees, -33.8688
// (negative for S or W). The letter is `positive` or `negative` (either case).
// Degrees and minutes are numbers as the site fields take them (fractions
// allowed); negative degrees before a letter mean the other hemisphere, as in
// the window (-52:30N is 52:30S). Minutes lie in [0, 60) and the coordinate,
// degrees + minutes / 60, within the limit. Decimal degrees become whole
// degrees and minutes, as the window's fields hold them.
struct Coordinate {
  double degrees = 0;
  double minutes = 0;
  bool negativeHemisphere = false; // the letter was `negative` (S or W)
};
std::optional<Coordinate> parseCoordinate(std::string_view text, char positive, char negative, double limit);

// YYYY-MM-DD, a real calendar day from 1900 to 9999.
std::optional<DateOption> parseDate(std::string_view text);

// HH:MM:SS (one or two digits each), 00:00:00 to 23:59:59.
std::optional<TimeOption> parseTime(std::string_view text);

// A finite decimal number with '.' as separator and |value| <= limit.
std::optional<long double> parseDecimal(std::string_view text, long double limit);

// A whole number of plain digits (no sign) from min to max.
std::optional<int64_t> parseWhole(std::string_view text, int64_t min, int64_t max);

// A user's text as an error line quotes it: at most 40 characters, anything
// unprintable shown as '?', so the line stays one short line.
std::string shown(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A zone name of the tz database: Area/City and the like, letters, digits and
// "_+-" in parts joined by '/', no part "." or "..", at most 64 characters.
bool isZoneName(std::string_view name);

// A plug-in name: a plain file name in the Device folder, never a path.
bool isPluginName(std::string_view name);

// HOST or HOST:PORT (a numeric IPv6 address in brackets, [::1]:2947): the
// host and the port when one is given, 1 to 65535. The host is a name or an
// address of letters, digits, '.', '-' and ':' (inside brackets).
std::optional<std::pair<std::string, std::optional<unsigned short>>> parseHostPort(std::string_view text);

} // namespace korvane::cli
