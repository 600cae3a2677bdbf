#include "geometry/catalogue_sort.h"

#include "common/numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <numeric>

namespace korvane {
namespace {

int sign(int x) { return (x > 0) - (x < 0); }

int compareIgnoringCase(const std::string &a, const std::string &b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

CellComparison comparisonForCell(int cell) {
  switch (cell) {
  case kNameCell:
  case kHemisphereCell:
    return CellComparison::TextIgnoringCase;
  case kDegreesCell:
  case kTenthsCell:
  case kAzimuthCell:
  case kElevationCell:
  case kViewCell:
    return CellComparison::Numeric;
  default:
    return CellComparison::Text;
  }
}

int compareCells(CellComparison how, const std::string &a, const std::string &b, char separator) {
  switch (how) {
  case CellComparison::TextIgnoringCase:
    return compareIgnoringCase(a, b);
  case CellComparison::Numeric: {
    long double x = 0, y = 0;
    if (!parseNumber(a, x, separator) || !parseNumber(b, y, separator))
      return 0;
    return (x > y) - (x < y);
  }
  case CellComparison::Text:
    break;
  }
  return sign(a.compare(b)); // std::string compares characters as unsigned values
}

std::vector<int> sortedOrder(std::span<const SatelliteEntry> rowsById, std::vector<int> order, int cell,
                             bool ascending, char separator) {
  const CellComparison how = comparisonForCell(cell);
  // The numeric columns compare by the numbers their cells show, never by
  // reading the texts back ("View..." reads as no number: all equal).
  const auto numberOf = [&](int id) -> long double {
    const SatelliteEntry &row = rowsById[static_cast<std::size_t>(id)];
    const int tenths = std::abs(row.position.tenthsEast());
    switch (cell) {
    case kDegreesCell:
      return tenths / 10;
    case kTenthsCell:
      return tenths % 10;
    case kAzimuthCell:
      return row.angles.azimuth;
    case kElevationCell:
      return row.angles.elevation;
    default:
      return 0;
    }
  };
  // A text column's cells are written once for the whole sort.
  std::vector<std::string> texts;
  if (how != CellComparison::Numeric)
    for (const SatelliteEntry &row : rowsById)
      texts.push_back(row.cell(cell, separator));
  const auto compare = [&](int a, int b) {
    if (how == CellComparison::Numeric) {
      const long double x = numberOf(a), y = numberOf(b);
      return (x > y) - (x < y);
    }
    return compareCells(how, texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)], separator);
  };
  // Insertion sort: stable, and well defined for the numeric comparison, which
  // is not a strict ordering when a column mixes numbers and other texts.
  for (std::size_t i = 1; i < order.size(); ++i) {
    const int moving = order[i];
    std::size_t j = i;
    while (j > 0) {
      const int c = compare(moving, order[j - 1]);
      if (!(ascending ? c < 0 : c > 0))
        break;
      order[j] = order[j - 1];
      --j;
    }
    order[j] = moving;
  }
  return order;
}

std::vector<int> startupOrder(std::span<const SatelliteEntry> rowsById) {
  std::vector<int> order(rowsById.size());
  std::iota(order.begin(), order.end(), 0);
  order = sortedOrder(rowsById, std::move(order), kDegreesCell, true, '.');
  // The window sorts by the hemisphere twice; a stable sort makes the second
  // pass change nothing.
  order = sortedOrder(rowsById, std::move(order), kHemisphereCell, true, '.');
  return sortedOrder(rowsById, std::move(order), kHemisphereCell, true, '.');
}

} // namespace korvane
