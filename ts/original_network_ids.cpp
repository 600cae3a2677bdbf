#include "ts/original_network_ids.h"

#include <iterator>

namespace korvane::ts {
namespace {

// Values of original_network_id that satellite operators registered for one
// orbital position, as published in the DVB register of identifiers
// (original_network_id allocations, kept by DVB Services Sàrl for the DVB
// Project under ETSI TS 101 162, "Allocation of identifiers and codes for
// Digital Video Broadcasting (DVB) systems", www.dvbservices.com). Only a
// few well-known rows: a fallback, not a catalogue.
constexpr RegisteredNetwork kRegistered[] = {
    {0x0001, 192, "SES Astra, 19.2E"},
    {0x0002, 282, "SES Astra, 28.2E"},
    {0x0046, -8, "Telenor Satellite, 1W (0.8W)"},
    {0x013E, 130, "Eutelsat, 13E"},
};

} // namespace

std::span<const RegisteredNetwork> registeredNetworks() { return kRegistered; }

std::optional<int> registeredPosition(uint16_t originalNetworkId) {
  for (const RegisteredNetwork &row : kRegistered)
    if (row.originalNetworkId == originalNetworkId)
      return row.positionTenthsEast;
  return std::nullopt;
}

} // namespace korvane::ts
