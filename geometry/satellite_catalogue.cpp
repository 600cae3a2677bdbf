#include "geometry/satellite_catalogue.h"

#include "geometry/catalogue_data.h"
#include "geometry/catalogue_sort.h"

#include <algorithm>
#include <numeric>

namespace korvane {
namespace {

TSatelliteEntry entryOf(const TCatalogueRecord &record) {
  TSatelliteEntry row;
  row.name = record.name;
  row.cells[kHemisphereCell] = std::string(1, record.hemisphere);
  row.cells[kDegreesCell] = std::to_string(record.degrees);
  row.cells[kTenthsCell] = std::to_string(record.tenths);
  row.cells[kAzimuthCell] = "0";
  row.cells[kElevationCell] = "0";
  row.cells[kChartPageCell] = std::string(kChartSiteRoot) + record.chartPath;
  row.cells[kSecondChartPageCell] = "0";
  return row;
}

} // namespace

SatelliteCatalogue::SatelliteCatalogue() : SatelliteCatalogue(catalogueRecords()) {}

SatelliteCatalogue::SatelliteCatalogue(std::span<const TCatalogueRecord> records) {
  std::vector<TSatelliteEntry> unsorted;
  unsorted.reserve(records.size());
  for (const TCatalogueRecord &record : records)
    unsorted.push_back(entryOf(record));
  // The start-up order decides the identities; then the cells that the
  // recalculation fills are appended with their initial texts.
  for (int index : startupOrder(unsorted)) {
    TSatelliteEntry &row = rows_.emplace_back(std::move(unsorted[static_cast<std::size_t>(index)]));
    row.id = static_cast<int>(rows_.size()) - 1;
    row.cells[kRotationCell] = "0";
    row.cells[kViewCell] = "View...";
    row.cells[kSunTimeCell] = "0:00";
  }
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0);
}

const TSatelliteEntry *SatelliteCatalogue::find(int id) const {
  return contains(id) ? &rows_[static_cast<std::size_t>(id)] : nullptr;
}

bool SatelliteCatalogue::setComputedCell(int id, int cell, std::string text) {
  const bool computed = cell == kAzimuthCell || cell == kElevationCell || cell == kRotationCell || cell == kSunTimeCell;
  if (!computed || !contains(id))
    return false;
  rows_[static_cast<std::size_t>(id)].cells[static_cast<std::size_t>(cell)] = std::move(text);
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
  if (column < 0 || column > kCatalogueCellCount)
    return;
  if (column == sortColumn_)
    ascending_ = !ascending_;
  sortColumn_ = column;
  order_ = sortedOrder(rows_, std::move(order_), column - 1, ascending_, separator);
}

} // namespace korvane
