#include "sun/zone_table.h"

#include "common/bounded_file.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace korvane {
namespace {

std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == separator) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

// The lines of a text, without their ends, comments and blank lines left out.
std::vector<std::string_view> dataLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!line.empty() && line.front() != '#')
      lines.push_back(line);
  }
  return lines;
}

// One ISO 6709 angle: a sign, then DD(D)MM or DD(D)MMSS.
std::optional<double> angle(std::string_view s, std::size_t degreeDigits) {
  if (s.size() != 1 + degreeDigits + 2 && s.size() != 1 + degreeDigits + 4)
    return std::nullopt;
  if (s[0] != '+' && s[0] != '-')
    return std::nullopt;
  int parts[3] = {0, 0, 0};
  std::size_t at = 1;
  for (int p = 0; at < s.size(); ++p) {
    const std::size_t width = p == 0 ? degreeDigits : 2;
    for (std::size_t i = 0; i < width; ++i, ++at) {
      if (s[at] < '0' || s[at] > '9')
        return std::nullopt;
      parts[p] = parts[p] * 10 + (s[at] - '0');
    }
  }
  if (parts[1] >= 60 || parts[2] >= 60)
    return std::nullopt;
  const double a = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  return s[0] == '-' ? -a : a;
}

// The tz database's lists are a few hundred kilobytes; one far larger, or
// anything that is not a plain file (a named pipe would wait for ever), is
// not read.
constexpr std::size_t kMaxZoneListBytes = 8 * 1024 * 1024;

std::string readText(const std::string &path, bool &ok) {
  FileRead read = readBoundedFile(path, kMaxZoneListBytes);
  ok = read.ok();
  return ok ? std::move(read.bytes) : std::string();
}

// The city table's names of the countries the tz database names otherwise.
struct CountryAlias {
  std::string_view cityTableName;
  std::string_view code;
};
constexpr CountryAlias kAliases[] = {
    {"Bosnia and Herzegovina", "BA"},
    {"DR Congo", "CD"},
    {"Ivory Coast", "CI"},
    // Kosovo keeps the clocks of Europe/Belgrade, which the database lists
    // under RS; it has no row of its own.
    {"Kosovo", "RS"},
    {"Myanmar", "MM"},
    {"North Korea", "KP"},
    {"Republic of the Congo", "CG"},
    {"South Korea", "KR"},
    {"United Kingdom", "GB"},
};

// The angle between two places seen from the earth's centre, in radians.
double centralAngle(double lat1, double lon1, double lat2, double lon2) {
  constexpr double rad = 3.14159265358979323846 / 180;
  const double s1 = std::sin((lat2 - lat1) * rad / 2), s2 = std::sin((lon2 - lon1) * rad / 2);
  const double h = s1 * s1 + std::cos(lat1 * rad) * std::cos(lat2 * rad) * s2 * s2;
  return 2 * std::asin(std::sqrt(std::fmin(1.0, h)));
}

} // namespace

std::vector<ListedZone> parseZoneTable(std::string_view text) {
  std::vector<ListedZone> zones;
  for (std::string_view line : dataLines(text)) {
    const auto cells = split(line, '\t');
    if (cells.size() < 3 || cells[0].empty() || cells[2].empty())
      continue;
    const std::string_view place = cells[1];
    const std::size_t second = place.find_first_of("+-", 1);
    if (second == std::string_view::npos)
      continue;
    const auto lat = angle(place.substr(0, second), 2);
    const auto lon = angle(place.substr(second), 3);
    if (!lat || !lon)
      continue;
    ListedZone z;
    for (std::string_view code : split(cells[0], ','))
      z.countries.emplace_back(code);
    z.latitudeNorth = *lat;
    z.longitudeEast = *lon;
    z.name = std::string(cells[2]);
    zones.push_back(std::move(z));
  }
  return zones;
}

std::vector<CountryName> parseCountryTable(std::string_view text) {
  std::vector<CountryName> countries;
  for (std::string_view line : dataLines(text)) {
    const auto cells = split(line, '\t');
    if (cells.size() >= 2 && cells[0].size() == 2 && !cells[1].empty())
      countries.push_back({std::string(cells[0]), std::string(cells[1])});
  }
  return countries;
}

std::optional<ZoneTables> readZoneTables(const std::string &folder) {
  bool zonesRead = false, countriesRead = false;
  ZoneTables t;
  t.zones = parseZoneTable(readText(folder + "zone1970.tab", zonesRead));
  t.countries = parseCountryTable(readText(folder + "iso3166.tab", countriesRead));
  if (!zonesRead || !countriesRead || t.zones.empty() || t.countries.empty())
    return std::nullopt;
  return t;
}

std::string countryCode(const ZoneTables &tables, std::string_view countryName) {
  for (const CountryAlias &a : kAliases)
    if (a.cityTableName == countryName)
      return std::string(a.code);
  for (const CountryName &c : tables.countries)
    if (c.name == countryName)
      return c.code;
  return {};
}

std::optional<std::string> zoneOfPlace(const ZoneTables &tables, std::string_view countryName, double latitudeNorth,
                                       double longitudeEast) {
  const std::string code = countryCode(tables, countryName);
  auto nearest = [&](bool ofCountry) -> const ListedZone * {
    const ListedZone *best = nullptr;
    double bestAngle = 0;
    for (const ListedZone &z : tables.zones) {
      bool listed = !ofCountry;
      for (const std::string &c : z.countries)
        listed = listed || c == code;
      if (!listed)
        continue;
      const double a = centralAngle(latitudeNorth, longitudeEast, z.latitudeNorth, z.longitudeEast);
      if (best == nullptr || a < bestAngle) {
        best = &z;
        bestAngle = a;
      }
    }
    return best;
  };
  const ListedZone *z = code.empty() ? nullptr : nearest(true);
  if (z == nullptr)
    z = nearest(false);
  if (z == nullptr)
    return std::nullopt;
  return z->name;
}

} // namespace korvane
