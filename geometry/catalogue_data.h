#pragma once
// The built-in catalogue of geostationary positions as it ships with the
// program: 180 records in the order the satellite list shows them at start-up
// (eastern positions first by whole degrees, then western ones).

#include <span>

namespace korvane {

// One shipped catalogue record, before the list turns it into text cells.
struct CatalogueRecord {
  const char *name;
  char hemisphere;       // 'E' or 'W'
  int degrees;           // whole degrees of the orbital position, 0 to 180
  int tenths;            // tenths of a degree, 0 to 9
  const char *chartPath; // the satellite's page on the chart site; "/" is its home page
};

// The shipped records, 180 of them.
std::span<const CatalogueRecord> catalogueRecords();

} // namespace korvane
