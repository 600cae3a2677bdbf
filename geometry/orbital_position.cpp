/*
 * Holds an orbital position as signed tenths of a degree, east positive. It converts a position
 * from degrees, from a four-digit code of eastward tenths and from typed text, and back to
 * degrees, text and code. Each factory checks its own format, then passes a signed tenths count to
 * fromTenths.
 */
#include "geometry/orbital_position.h"

#include <cmath>

namespace korvane {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

} // namespace

std::optional<OrbitalPosition> OrbitalPosition::fromDegrees(long double degreesEast) {
  // Non-finite values, and magnitudes more than a degree beyond the largest position, are refused
  // before rounding, so that llround and the int conversion stay in range.
  if (!std::isfinite(degreesEast) || std::fabs(degreesEast) > kMaxTenths / 10.0L + 1)
    return std::nullopt;
  return fromTenths(static_cast<int>(std::llround(degreesEast * 10)));
}

std::optional<OrbitalPosition> OrbitalPosition::fromCode(std::string_view code) {
  if (code.size() != 4)
    return std::nullopt;
  int tenths = 0;
  for (char c : code) {
    if (!isDigit(c))
      return std::nullopt;
    tenths = tenths * 10 + (c - '0');
  }
  if (tenths >= kTenthsAround)
    return std::nullopt;
  // Codes count eastward all the way round. Those above kMaxTenths are west positions, stored as
  // negative tenths, which undoes what code() adds.
  return OrbitalPosition(tenths > kMaxTenths ? tenths - kTenthsAround : tenths);
}

std::optional<OrbitalPosition> OrbitalPosition::parse(std::string_view text) {
  // Example: " 5.0 w " loses its blanks and the w, leaving "5.0": whole 5, tenth 0, so
  // fromTenths(-50). "-5W" is refused, since a minus is not read once a letter is found.
  text = withoutBlanks(text);
  bool west = false;
  const char letter = text.empty() ? '\0' : text.back();
  if (letter == 'E' || letter == 'e' || letter == 'W' || letter == 'w') {
    west = letter == 'W' || letter == 'w';
    text = withoutBlanks(text.substr(0, text.size() - 1));
  } else if (!text.empty() && text.front() == '-') {
    west = true;
    text.remove_prefix(1);
  }
  int whole = 0;
  size_t i = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    whole = whole * 10 + (text[i] - '0');
    // Checked after each digit, so a long run of digits fails before the int can overflow.
    if (whole > kMaxTenths / 10)
      return std::nullopt;
  }
  if (i == 0)
    return std::nullopt;
  int tenth = 0;
  if (i < text.size()) {
    // One decimal, as positions are given.
    if (text[i] != '.' || i + 2 != text.size() || !isDigit(text[i + 1]))
      return std::nullopt;
    tenth = text[i + 1] - '0';
  }
  const int tenths = whole * 10 + tenth;
  return fromTenths(west ? -tenths : tenths);
}

long double OrbitalPosition::degreesEast() const {
  const int magnitude = tenths_ < 0 ? -tenths_ : tenths_;
  // The whole degrees and the tenth are added separately, so -192 gives -(19 + 0.2) = -19.2.
  const long double degrees = magnitude / 10 + (magnitude % 10) / 10.0L;
  return tenths_ < 0 ? -degrees : degrees;
}

std::string OrbitalPosition::text() const {
  const int magnitude = tenths_ < 0 ? -tenths_ : tenths_;
  return std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10) + (tenths_ < 0 ? "W" : "E");
}

std::string OrbitalPosition::code() const {
  // Always four digits, so that every position names a file of the same form.
  int eastwards = tenths_ < 0 ? tenths_ + kTenthsAround : tenths_; // 0..3599
  std::string digits(4, '0');
  for (auto at = digits.rbegin(); at != digits.rend(); ++at, eastwards /= 10)
    *at = static_cast<char>('0' + eastwards % 10);
  return digits;
}

} // namespace korvane
