#include "sun/city_table.h"

#include "common/bounded_file.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr int MaxLatitudeHundredths = 90 * 100;
constexpr int MaxLongitudeHundredths = 180 * 100;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The tab-separated cells of one line.
std::vector<std::string> splitCells(std::string_view line) {
  std::vector<std::string> cells;
  for (;;) {
    const auto tab = line.find('\t');
    cells.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos)
      return cells;
    line.remove_prefix(tab + 1);
  }
}

bool isBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Checks a coordinate cell; an empty text when it is good, else the reason.
std::string coordinateProblem(const std::string &name, const std::string &text, int maxHundredths) {
  const auto c = parseCityCoordinate(text);
  if (!c)
    return name + " \"" + text + "\" is not of the form 12,34 (decimal comma, two digits after it)";
  if (c->degrees * 100 + c->hundredths > maxHundredths)
    return name + " \"" + text + "\" is out of range";
  return {};
}

// Whole minutes of `hundredths` of a degree, rounded to nearest. 0.6 times a
// whole number never ends in exactly .5, so no tie can arise.
int minutesOf(int hundredths) { return (hundredths * 6 + 5) / 10; }

} // namespace

std::optional<CityCoordinate> parseCityCoordinate(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  CityCoordinate c;
  if (i < text.size() && text[i] == '-') {
    c.negative = true;
    ++i;
  }
  const std::size_t digitsStart = i;
  while (i < text.size() && isDigit(text[i]) && i - digitsStart < 4)
    c.degrees = c.degrees * 10 + (text[i++] - '0');
  if (i == digitsStart || i + 3 > text.size() || text[i] != ',' || !isDigit(text[i + 1]) || !isDigit(text[i + 2]))
    return std::nullopt;
  c.hundredths = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
  for (i += 3; i < text.size(); ++i)
    if (text[i] != ' ')
      return std::nullopt;
  return c;
}

CityTable parseCityTable(std::string_view text) {
  CityTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (isBlankLine(line) || line.front() == '#')
      continue;

    auto cells = splitCells(line);
    std::string problem;
    if (cells.size() != 5)
      problem = "expected 5 tab-separated columns, found " + std::to_string(cells.size());
    else if (cells[0].empty())
      problem = "the country is empty";
    else if (cells[2].empty())
      problem = "the city is empty";
    else if (problem = coordinateProblem("latitude", cells[3], MaxLatitudeHundredths); problem.empty())
      problem = coordinateProblem("longitude", cells[4], MaxLongitudeHundredths);
    if (!problem.empty()) {
      if (table.errors.size() < kMaxCityTableErrors)
        table.errors.push_back({lineNumber, problem});
      else
        ++table.moreErrors;
      continue;
    }
    table.rows.push_back(
        {std::move(cells[0]), std::move(cells[1]), std::move(cells[2]), std::move(cells[3]), std::move(cells[4])});
  }
  return table;
}

CityTable readCityTableFile(const std::string &path) {
  // Not a FIFO (it would keep the window from ever appearing), nor a file
  // of millions of lines.
  const FileRead read = readBoundedFile(path, kMaxCityTableBytes);
  size_t mark = 0;
  std::string problem;
  if (!read.ok())
    problem = cannotReadMessage(path, read, kMaxCityTableBytes);
  else if (textStart(read.bytes, mark) == TextStart::Utf16)
    problem = "Cannot read " + path + ": " + kUtf16Problem;
  if (problem.empty())
    return parseCityTable(read.bytes);
  CityTable table;
  table.errors.push_back({0, problem});
  return table;
}

void sortCityTable(std::vector<CityEntry> &rows) {
  // std::string compares its characters as unsigned codes: case-sensitive,
  // a blank before any letter or digit.
  std::stable_sort(rows.begin(), rows.end(), [](const CityEntry &a, const CityEntry &b) { return a.city < b.city; });
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CityEntry &a, const CityEntry &b) { return a.country < b.country; });
}

std::string cityListText(const CityEntry &row) { return row.country + " " + row.region + " " + row.city; }

std::vector<std::string> cityListTexts(const std::vector<CityEntry> &rows) {
  std::vector<std::string> texts;
  texts.reserve(rows.size());
  for (const auto &row : rows)
    texts.push_back(cityListText(row));
  return texts;
}

std::optional<SiteFieldValues> cityPick(const CityEntry &row) {
  const auto lat = parseCityCoordinate(row.latitude);
  const auto lon = parseCityCoordinate(row.longitude);
  if (!lat || !lon)
    return std::nullopt;
  const auto aboveZero = [](const CityCoordinate &c) { return !c.negative && (c.degrees > 0 || c.hundredths > 0); };
  SiteFieldValues site;
  site.latitudeDegrees = lat->degrees;
  site.latitudeHemisphere = aboveZero(*lat) ? 0 : 1;
  site.latitudeMinutes = minutesOf(lat->hundredths);
  site.longitudeDegrees = lon->degrees;
  site.longitudeHemisphere = aboveZero(*lon) ? 1 : 0;
  site.longitudeMinutes = minutesOf(lon->hundredths);
  return site;
}

std::optional<SiteFieldValues> cityPick(const std::vector<CityEntry> &rows, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
    return std::nullopt;
  return cityPick(rows[static_cast<std::size_t>(index)]);
}

} // namespace korvane
