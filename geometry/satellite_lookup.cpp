#include "geometry/satellite_lookup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace korvane {
namespace {

// Lower case, without blanks around it, each run of blanks inside one blank.
std::string normalised(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = !out.empty();
      continue;
    }
    if (blank)
      out += ' ';
    blank = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool allDigits(std::string_view text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// A position text, "19.2e", "0.8w", "13 e" (normalised), as signed tenths of
// a degree, east positive; nothing when the text is not of that form. Up to
// three digits of degrees and six of fraction.
std::optional<double> positionTenths(std::string_view text) {
  if (text.size() < 2)
    return std::nullopt;
  const char letter = text.back();
  if (letter != 'e' && letter != 'w')
    return std::nullopt;
  text.remove_suffix(1);
  if (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  const size_t point = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!allDigits(whole) || whole.size() > 3 || (point != std::string_view::npos && !allDigits(fraction)) ||
      fraction.size() > 6)
    return std::nullopt;
  double tenths = std::stoi(std::string(whole)) * 10.0;
  double scale = 1.0;
  for (char c : fraction)
    tenths += (c - '0') * (scale /= 10.0) * 10.0;
  return letter == 'w' ? -tenths : tenths;
}

// The row's position in signed tenths of a degree, east positive.
int rowTenths(const SatelliteEntry &row) { return row.position.tenthsEast(); }

// How far apart two positions lie along the orbit, in tenths of a degree; a
// typed position may lie between tenths.
double separation(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 3600.0 - d);
}

void findByPosition(const SatelliteCatalogue &catalogue, double tenths, SatelliteLookup &r) {
  if (std::fabs(tenths) > 1800.0)
    return; // beyond 180 degrees: no candidates either
  double nearest = 3600.0;
  for (int id : catalogue.displayOrder())
    nearest = std::min(nearest, separation(rowTenths(catalogue.row(id)), tenths));
  // A tenth-exact text matches its rows exactly; rounding noise aside, the
  // separation is then 0.
  const bool exact = nearest < 1e-6;
  for (int id : catalogue.displayOrder()) {
    if (separation(rowTenths(catalogue.row(id)), tenths) > nearest + 1e-6)
      continue;
    if (!exact)
      r.candidates.push_back(id);
    else if (r.id < 0)
      r.id = id;
    else
      r.samePosition.push_back(id);
  }
  if (r.id >= 0)
    r.outcome = SatelliteLookup::Outcome::Found;
}

void findByName(const SatelliteCatalogue &catalogue, const std::string &name, SatelliteLookup &r) {
  std::vector<int> starting, holding;
  for (int id : catalogue.displayOrder()) {
    const std::string rowName = normalised(catalogue.row(id).name);
    if (rowName == name) {
      r.id = id;
      r.outcome = SatelliteLookup::Outcome::Found;
      return;
    }
    const size_t at = rowName.find(name);
    if (at == 0)
      starting.push_back(id);
    else if (at != std::string::npos)
      holding.push_back(id);
  }
  if (starting.size() == 1) {
    r.id = starting.front();
    r.outcome = SatelliteLookup::Outcome::Found;
  } else if (starting.size() > 1) {
    r.outcome = SatelliteLookup::Outcome::Ambiguous;
    r.candidates = std::move(starting);
  } else {
    r.candidates = std::move(holding);
  }
}

} // namespace

SatelliteLookup findSatellite(const SatelliteCatalogue &catalogue, std::string_view text) {
  SatelliteLookup r;
  const std::string t = normalised(text);
  if (t.empty())
    return r;
  if (allDigits(t)) {
    r.form = SatelliteLookup::Form::Row;
    if (t.size() <= 9 && catalogue.contains(std::stoi(t))) {
      r.id = std::stoi(t);
      r.outcome = SatelliteLookup::Outcome::Found;
    }
    return r;
  }
  if (const auto tenths = positionTenths(t)) {
    r.form = SatelliteLookup::Form::Position;
    findByPosition(catalogue, *tenths, r);
    return r;
  }
  findByName(catalogue, t, r);
  return r;
}

std::vector<int> rowsNearPosition(const SatelliteCatalogue &catalogue, int tenthsEast, int toleranceTenths) {
  const OrbitalPosition position = OrbitalPosition::wrapped(tenthsEast);
  std::vector<std::pair<int, int>> near;
  for (const SatelliteEntry &row : catalogue.rows()) {
    const int apart = separationTenths(row.position, position);
    if (apart <= toleranceTenths)
      near.emplace_back(apart, row.id);
  }
  std::sort(near.begin(), near.end());
  std::vector<int> ids;
  for (const auto &[apart, id] : near)
    ids.push_back(id);
  return ids;
}

} // namespace korvane
