#pragma once
// A fallback for a transponder whose network information table gives no
// position: the orbital position that an original_network_id stands for,
// where a satellite operator has registered the id for one position. The
// answer is only probable: a network may carry transponders of other
// positions.

#include <cstdint>
#include <optional>
#include <span>

namespace korvane::ts {

struct RegisteredNetwork {
  uint16_t originalNetworkId;
  int positionTenthsEast;
  const char *operatorName;
};

// The small table of ids that operators registered for one position.
std::span<const RegisteredNetwork> registeredNetworks();

// The position registered for `originalNetworkId`; none when the table has
// no row for it.
std::optional<int> registeredPosition(uint16_t originalNetworkId);

} // namespace korvane::ts
