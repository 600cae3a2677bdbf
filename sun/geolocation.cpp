#include "sun/geolocation.h"

#include <cstdint>
#include <cstdlib>

namespace korvane {

namespace {

// Characters before the first number and after the last one, as cut.
constexpr std::size_t LeadCut = 27;
constexpr std::size_t TailCut = 2;
constexpr std::size_t MaxFractionDigits = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view withoutLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  return text;
}

std::string_view withoutLast(std::string_view text) { return text.empty() ? text : text.substr(0, text.size() - 1); }

std::string notAnInteger(std::string_view text) { return "'" + std::string(text) + "' is not a valid integer value"; }

// A whole number with optional leading blanks and sign, within 32 bits.
std::optional<std::int64_t> readInteger(std::string_view text) {
  text = withoutLeadingBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 10)
    return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (!isDigit(c))
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative)
    value = -value;
  if (value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return value;
}

// round(k / 10 * 0.6) = round(6k / 100), a tie going to the even neighbour,
// in whole numbers so that 4.5 stays a tie.
int minutesOf(std::int64_t k) {
  std::int64_t q = 6 * k / 100;
  const std::int64_t r = 6 * k % 100;
  if (r > 50 || (r == 50 && q % 2 != 0))
    ++q;
  return static_cast<int>(q);
}

struct CoordinateAngle {
  int degrees = 0;
  int minutes = 0;
  bool negative = false; // the integer text starts with "-"
};

// One number as cut from the line: integer text before the first ".", the
// fraction text after it without its last character.
Result<CoordinateAngle> readAngle(std::string_view text) {
  const auto point = text.find('.');
  if (point == std::string_view::npos)
    return Result<CoordinateAngle>::fail(notAnInteger(""));
  const auto integerText = text.substr(0, point);
  const auto whole = readInteger(integerText);
  if (!whole)
    return Result<CoordinateAngle>::fail(notAnInteger(integerText));
  // Whole degrees beyond any coordinate cannot be a site (and would not fit
  // the field).
  if (std::llabs(*whole) > 180)
    return Result<CoordinateAngle>::fail("'" + std::string(integerText) + "' is not a coordinate");
  const auto fractionText = withoutLast(text.substr(point + 1));
  bool digitsOnly = !fractionText.empty() && fractionText.size() <= MaxFractionDigits;
  for (char c : fractionText)
    digitsOnly = digitsOnly && isDigit(c);
  if (!digitsOnly)
    return Result<CoordinateAngle>::fail(notAnInteger(fractionText));
  std::int64_t k = 0;
  for (char c : fractionText)
    k = k * 10 + (c - '0');
  CoordinateAngle a;
  a.degrees = static_cast<int>(std::llabs(*whole));
  a.minutes = minutesOf(k);
  a.negative = withoutLeadingBlanks(integerText).starts_with('-');
  return Result<CoordinateAngle>::ok(a);
}

} // namespace

std::vector<std::string> splitPageLines(std::string_view page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] != '\r' && page[i] != '\n')
      continue;
    lines.emplace_back(page.substr(start, i - start));
    if (page[i] == '\r' && i + 1 < page.size() && page[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < page.size())
    lines.emplace_back(page.substr(start));
  return lines;
}

std::string pageFileText(const std::vector<std::string> &lines) {
  std::string text;
  for (const auto &line : lines)
    text += line + "\r\n";
  return text;
}

Result<SiteFieldValues> parseGeolocationLine(std::string_view line) {
  const auto s = line.size() > LeadCut + TailCut ? line.substr(LeadCut, line.size() - LeadCut - TailCut) : "";
  const auto comma = s.find(',');
  if (comma == std::string_view::npos)
    return Result<SiteFieldValues>::fail(notAnInteger(""));
  const auto lon = readAngle(s.substr(0, comma));
  if (!lon)
    return Result<SiteFieldValues>::fail(lon.error);
  const auto lat = readAngle(withoutLast(s.substr(comma + 1)));
  if (!lat)
    return Result<SiteFieldValues>::fail(lat.error);
  // A line of another layout cuts the numbers elsewhere and gives minutes or
  // degrees no site has; such a line is unreadable, not a site.
  if (lat->degrees > 90 || lat->minutes > 60 || lon->minutes > 60)
    return Result<SiteFieldValues>::fail("the coordinates in '" + std::string(line) + "' are out of range");
  SiteFieldValues site;
  site.latitudeDegrees = lat->degrees;
  site.latitudeHemisphere = lat->negative ? 1 : 0;
  site.latitudeMinutes = lat->minutes;
  site.longitudeDegrees = lon->degrees;
  site.longitudeHemisphere = lon->negative ? 1 : 0;
  site.longitudeMinutes = lon->minutes;
  return Result<SiteFieldValues>::ok(site);
}

GeolocationResult parseGeolocationPage(std::string_view page) {
  GeolocationResult result;
  const auto lines = splitPageLines(page);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(GeolocationMarker) == std::string::npos)
      continue;
    auto site = parseGeolocationLine(lines[i]);
    if (!site) {
      result.error = GeolocationError{static_cast<int>(i + 1), std::move(site.error)};
      break;
    }
    result.site = std::move(site.value);
  }
  return result;
}

} // namespace korvane
