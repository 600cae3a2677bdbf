#pragma once
// The satellite catalogue: the 180 rows, addressed by their identity (the
// row's index in the start-up display order), and the order in which the list
// currently shows them. Header clicks re-sort the display order only; a row's
// identity, and so everything stored or listed by it, stays with its satellite.

#include "geometry/look_angles.h"
#include "geometry/satellite_entry.h"

#include <optional>
#include <span>
#include <vector>

namespace korvane {

struct CatalogueRecord;

class SatelliteCatalogue {
public:
  static constexpr int kRowCount = 180;

  // The shipped catalogue after the start-up sorts, with the computed cells at
  // their initial values ("0" azimuth and elevation, "0" rotation, "View...",
  // "0:00") and the list sorted by the hemisphere column, ascending.
  SatelliteCatalogue();
  // The same from other records (the start-up sorts decide the identities).
  // A record's position counts westwards for 'W' and eastwards for any other
  // hemisphere letter, round the orbit when beyond 180 degrees.
  explicit SatelliteCatalogue(std::span<const CatalogueRecord> records);

  int rowCount() const { return static_cast<int>(rows_.size()); }
  bool contains(int id) const { return id >= 0 && id < rowCount(); }
  // The row with this identity, or nullptr when there is none.
  const SatelliteEntry *find(int id) const;
  // The row with this identity; `id` must be one (contains(id)).
  const SatelliteEntry &row(int id) const { return rows_.at(static_cast<std::size_t>(id)); }
  // All rows, indexed by identity.
  std::span<const SatelliteEntry> rows() const { return rows_; }

  // Sets a row's azimuth, elevation and converter rotation to the look
  // angles (whole hundredths); false, changing nothing, for an unknown row.
  bool setLookAngles(int id, const LookAngles &angles);
  // Sets a row's sun minute and writes cell 9 from it (empty for none);
  // false, changing nothing, for an unknown row.
  bool setSunMinute(int id, std::optional<int> minute);

  // Row identities from the top of the list down.
  const std::vector<int> &displayOrder() const { return order_; }
  // The identity shown at a list position, or -1 when there is none.
  int idAt(int displayRow) const;
  // The list position of a row, or -1 when there is none.
  int displayRowOf(int id) const;

  // A click on the header of list column `column` (0 the name, otherwise cell
  // column - 1): the sort column again reverses the direction, another column
  // sorts by it in the current direction. Stable. Unknown columns are ignored.
  void sortByHeader(int column, char separator);
  int sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return ascending_; }

private:
  std::vector<SatelliteEntry> rows_;
  std::vector<int> order_;
  int sortColumn_ = kHemisphereCell + 1;
  bool ascending_ = true;
};

} // namespace korvane
