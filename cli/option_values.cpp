#include "cli/option_values.h"

#include "common/numbers.h"
#include "sun/date_time.h"
#include "sun/site_entry.h"

#include <cctype>
#include <cmath>

namespace korvane::cli {
namespace {

// Digits only, 1 to maxDigits of them.
std::optional<int> smallNumber(std::string_view text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits)
    return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

} // namespace

std::optional<long double> parseDecimal(std::string_view text, long double limit) {
  // Long texts are no numbers a user means; refusing them keeps the work small.
  if (text.empty() || text.size() > 64)
    return std::nullopt;
  long double value = 0;
  if (!parseNumber(std::string(text), value, '.') || !std::isfinite(value) || std::fabs(value) > limit)
    return std::nullopt;
  return value;
}

std::optional<int64_t> parseWhole(std::string_view text, int64_t min, int64_t max) {
  if (text.empty() || text.size() > 18)
    return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max)
    return std::nullopt;
  return value;
}

std::optional<Coordinate> parseCoordinate(std::string_view text, char positive, char negative, double limit) {
  if (text.empty())
    return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
  if (letter != positive && letter != negative) {
    // Signed decimal degrees, as maps and GPS receivers give them.
    const auto value = parseDecimal(text, limit);
    if (!value)
      return std::nullopt;
    const FieldCoordinate f = fieldCoordinate(static_cast<double>(*value));
    return Coordinate{f.degrees, f.minutes, f.negative};
  }
  text.remove_suffix(1);

  Coordinate c;
  c.negativeHemisphere = letter == negative;
  const size_t colon = text.find(':');
  const auto degrees = parseDecimal(text.substr(0, colon), limit);
  if (!degrees)
    return std::nullopt;
  c.degrees = static_cast<double>(*degrees);
  if (c.degrees < 0) {
    // A minus sign before the degrees turns to the other hemisphere.
    c.degrees = -c.degrees;
    c.negativeHemisphere = !c.negativeHemisphere;
  }
  if (colon != std::string_view::npos) {
    const auto minutes = parseDecimal(text.substr(colon + 1), 60);
    if (!minutes || *minutes < 0 || *minutes >= 60)
      return std::nullopt;
    c.minutes = static_cast<double>(*minutes);
  }
  if (c.degrees + c.minutes / 60.0 > limit)
    return std::nullopt;
  return c;
}

std::optional<DateOption> parseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return std::nullopt;
  const auto y = smallNumber(text.substr(0, 4), 4);
  const auto m = smallNumber(text.substr(5, 2), 2);
  const auto d = smallNumber(text.substr(8, 2), 2);
  if (!y || !m || !d || *y < 1900 || *m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(*y, *m))
    return std::nullopt;
  return DateOption{*y, *m, *d};
}

std::optional<TimeOption> parseTime(std::string_view text) {
  const size_t first = text.find(':');
  if (first == std::string_view::npos)
    return std::nullopt;
  const size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos)
    return std::nullopt;
  const auto h = smallNumber(text.substr(0, first), 2);
  const auto m = smallNumber(text.substr(first + 1, second - first - 1), 2);
  const auto s = smallNumber(text.substr(second + 1), 2);
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59)
    return std::nullopt;
  return TimeOption{*h, *m, *s};
}

std::string shown(std::string_view text) {
  std::string s;
  for (char c : text.substr(0, 40))
    s += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (text.size() > 40)
    s += "...";
  return "'" + s + "'";
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool isZoneName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/')
    return false;
  size_t partStart = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      if (part.empty() || part == "." || part == "..")
        return false;
      partStart = i + 1;
      continue;
    }
    const char c = name[i];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+'))
      return false;
  }
  return true;
}

bool isPluginName(std::string_view name) {
  if (name.empty() || name.size() > 64)
    return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
      return false;
  return true;
}

std::optional<std::pair<std::string, std::optional<unsigned short>>> parseHostPort(std::string_view text) {
  std::string_view host = text, port;
  if (text.starts_with("[")) {
    const size_t close = text.find(']');
    if (close == std::string_view::npos)
      return std::nullopt;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && (rest.front() != ':' || rest.size() == 1))
      return std::nullopt;
    port = rest.empty() ? rest : rest.substr(1);
  } else if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty())
      return std::nullopt;
  }
  const bool bracketed = text.starts_with("[");
  if (host.empty() || host.size() > 253)
    return std::nullopt;
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || (bracketed && c == ':')))
      return std::nullopt;
  std::optional<unsigned short> number;
  if (!port.empty()) {
    const auto p = parseWhole(port, 1, 65535);
    if (!p)
      return std::nullopt;
    number = static_cast<unsigned short>(*p);
  }
  return std::pair(std::string(host), number);
}

} // namespace korvane::cli
