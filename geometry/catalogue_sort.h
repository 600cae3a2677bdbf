#pragma once
// How the satellite list compares and sorts its rows. Sorting never moves or
// renumbers rows: it returns the row identities in their new display order.

#include "geometry/satellite_entry.h"

#include <span>
#include <string>
#include <vector>

namespace korvane {

enum class CellComparison {
  TextIgnoringCase, // name and hemisphere
  Numeric,          // both read as decimal numbers; equal when either is not one
  Text,             // case-sensitive, character by character
};

// The comparison a column uses, by cell index (kNameCell for the name).
CellComparison comparisonForCell(int cell);

// Negative, zero or positive as a sorts before, with or after b. Numbers are
// read with the user's decimal separator (a '.' is accepted too).
int compareCells(CellComparison how, const std::string &a, const std::string &b, char separator);

// `order` (row identities, indexes into `rowsById`) stably sorted by `cell`:
// rows that compare equal keep their relative order, also when descending.
// The azimuth and elevation columns compare the rows' numbers (RowAngles),
// the others their texts.
std::vector<int> sortedOrder(std::span<const SatelliteEntry> rowsById, std::vector<int> order, int cell,
                             bool ascending, char separator);

// The display order the list takes when the main window is created: sorted by
// whole degrees (numeric), then by hemisphere (text), both ascending and
// stable, so eastern positions come first and the tenths are no sort key.
std::vector<int> startupOrder(std::span<const SatelliteEntry> rowsById);

} // namespace korvane
