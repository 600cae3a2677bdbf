#include "cli/identification_lines.h"

#include "cli/terminal_text.h"
#include "geometry/satellite_lookup.h"

namespace korvane::cli {
namespace {

template <class T> std::string orNone(const std::optional<T> &value) {
  return value ? std::to_string(*value) : std::string("none");
}

} // namespace

const char *positionSourceText(ts::PositionSource source) {
  switch (source) {
  case ts::PositionSource::Nit:
    return "nit";
  case ts::PositionSource::OriginalNetworkId:
    return "original_network_id";
  case ts::PositionSource::None:
    break;
  }
  return "none";
}

std::vector<std::string> identificationLines(const ts::Identification &r, const SatelliteCatalogue &catalogue) {
  std::vector<std::string> lines;
  const auto add = [&](const char *key, const std::string &value) { lines.push_back(std::string(key) + ": " + value); };
  add("orbital_position", r.positionTenthsEast ? ts::positionText(*r.positionTenthsEast) : "none");
  add("position_source", positionSourceText(r.source));
  if (r.entriesDisagree)
    add("nit_entries_disagree", "yes");
  if (r.tablesDisagree()) {
    std::string positions;
    for (const int p : r.disagreeingPositions)
      positions += (positions.empty() ? "" : ",") + ts::positionText(p);
    add("nit_tables_disagree", positions);
  }
  add("network_id", orNone(r.networkId));
  add("network_name", r.networkName.empty() ? "none" : terminalLine(r.networkName));
  add("original_network_id", orNone(r.originalNetworkId));
  add("transport_stream_id", orNone(r.transportStreamId));
  const std::optional<ts::SatelliteDelivery> &d = r.delivery;
  add("frequency_mhz", d ? ts::frequencyMhzText(*d) : "none");
  add("polarization", d ? std::string(1, d->polarization) : "none");
  add("symbol_rate_ks", d ? ts::symbolRateKsText(*d) : "none");
  add("delivery_system", d ? ts::deliverySystemText(*d) : "none");
  add("modulation", d ? ts::modulationText(*d) : "none");
  add("fec", d ? ts::fecText(*d) : "none");
  std::string providers;
  for (const std::string &p : r.providers)
    providers += (providers.empty() ? "" : ",") + terminalLine(p);
  add("providers", providers.empty() ? "none" : providers);
  std::string rows;
  if (r.positionTenthsEast)
    for (const int id : rowsNearPosition(catalogue, *r.positionTenthsEast, kCatalogueToleranceTenths)) {
      const SatelliteEntry &row = catalogue.row(id);
      rows += (rows.empty() ? "" : ";") + std::to_string(id) + " " + row.name + " " + positionLabel(row);
    }
  add("catalogue", rows.empty() ? "none" : rows);
  return lines;
}

} // namespace korvane::cli
