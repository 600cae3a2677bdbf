/*
 * Builds the catalogue's rows from records and keeps two orders apart. Each row's identity is its
 * index in rows_ after the start-up sort, so contains, find and the setters index rows_ by
 * identity directly. order_ holds identities from the top of the list down, and only sortByHeader
 * rearranges it.
 */
#include "geometry/satellite_catalogue.h"

#include "geometry/catalogue_data.h"
#include "geometry/catalogue_sort.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korvane {
namespace {

SatelliteEntry entryOf(const CatalogueRecord &record) {
  SatelliteEntry row;
  row.name = record.name;
  // Whole degrees and the tenth in tenths, e.g. 19 and 2 give 192. 'W' negates the value, and
  // wrapped folds anything beyond 180 degrees round the orbit: 180.5 E (1805) becomes -1795, 179.5
  // W.
  const int tenths = record.degrees * 10 + record.tenths;
  row.position = OrbitalPosition::wrapped(record.hemisphere == 'W' ? -tenths : tenths);
  row.chartPage = std::string(kChartSiteRoot) + record.chartPath;
  return row;
}

} // namespace

SatelliteCatalogue::SatelliteCatalogue() : SatelliteCatalogue(catalogueRecords()) {}

SatelliteCatalogue::SatelliteCatalogue(std::span<const CatalogueRecord> records) {
  std::vector<SatelliteEntry> unsorted;
  unsorted.reserve(records.size());
  for (const CatalogueRecord &record : records)
    unsorted.push_back(entryOf(record));
  // The start-up order decides the identities.
  for (int index : startupOrder(unsorted)) {
    // Appending in start-up order makes each row's index in rows_ equal the id written next, which
    // contains and find rely on.
    SatelliteEntry &row = rows_.emplace_back(std::move(unsorted[static_cast<std::size_t>(index)]));
    row.id = static_cast<int>(rows_.size()) - 1;
  }
  // The list starts in identity order, which is the start-up order.
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0);
}

const SatelliteEntry *SatelliteCatalogue::find(int id) const {
  return contains(id) ? &rows_[static_cast<std::size_t>(id)] : nullptr;
}

bool SatelliteCatalogue::setLookAngles(int id, const LookAngles &angles) {
  if (!contains(id))
    return false;
  SatelliteEntry &row = rows_[static_cast<std::size_t>(id)];
  // The look angles are whole hundredths; the numbers kept are those
  // hundredths exactly, as the cells show them.
  const auto shown = [](double x) { return static_cast<long double>(std::llround(x * 100)) / 100.0L; };
  row.angles.azimuth = shown(angles.azimuth);
  row.angles.elevation = shown(angles.elevation);
  row.angles.rotation = shown(angles.rotation);
  return true;
}

bool SatelliteCatalogue::setSunMinute(int id, std::optional<int> minute) {
  if (!contains(id))
    return false;
  SatelliteEntry &row = rows_[static_cast<std::size_t>(id)];
  row.angles.sunMinute = minute;
  return true;
}

int SatelliteCatalogue::idAt(int displayRow) const {
  return displayRow >= 0 && displayRow < static_cast<int>(order_.size()) ? order_[static_cast<std::size_t>(displayRow)]
                                                                         : -1;
}

int SatelliteCatalogue::displayRowOf(int id) const {
  const auto it = std::find(order_.begin(), order_.end(), id);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void SatelliteCatalogue::sortByHeader(int column, char separator) {
  // Column 0 is the name. Column - 1 is passed as the cell index, so 0 maps to kNameCell (-1) and
  // 10 maps to kSunTimeCell.
  if (column < 0 || column > kCatalogueCellCount)
    return;
  // Direction flips only when the same column is clicked again. It is checked before sortColumn_
  // is overwritten.
  if (column == sortColumn_)
    ascending_ = !ascending_;
  sortColumn_ = column;
  order_ = sortedOrder(rows_, std::move(order_), column - 1, ascending_, separator);
}

} // namespace korvane
