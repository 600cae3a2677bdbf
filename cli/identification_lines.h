#pragma once
// What `korvane identify` prints of an identification: one `key: value` line
// each, `none` for what the tables did not say; the texts of the stream are
// made safe for a terminal. Network tables that disagree add
// `nit_tables_disagree:` with the positions they name.

#include "geometry/orbital_position.h"
#include "geometry/satellite_catalogue.h"
#include "ts/satellite_identifier.h"

#include <string>
#include <vector>

namespace korvane::cli {

// How near a catalogue row must lie to the position found to be named: the
// one rule of the same satellite.
constexpr int kCatalogueToleranceTenths = kSameSatelliteTenths;

std::vector<std::string> identificationLines(const ts::Identification &r, const SatelliteCatalogue &catalogue);

// "nit", "original_network_id" or "none".
const char *positionSourceText(ts::PositionSource source);

} // namespace korvane::cli
