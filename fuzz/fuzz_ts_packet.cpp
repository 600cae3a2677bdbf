// The COM card's packet handler: one 188-byte transport-stream packet handed
// to the filters of its PID.
//
// Input: 2 bytes of PID (little endian), then the packet (cut or padded with
// zeros to 188 bytes). Two filters listen on that PID, one on another PID.
// Properties: each filter of the PID gets the payload once, the bytes after
// the header or the adaptation field, never more than 184 bytes; the other
// filter gets nothing.

#include "filter_slots.h"
#include "fuzz_target.h"

#include <cstring>

// The filter table: the plug-in defines it beside its release-at-unload
// object; here the harness holds it.
korvane::tornel2::FilterSlot korvane::tornel2::gSlots[korvane::tornel2::kFilters + 1];

namespace {

struct Delivery {
  int calls[korvane::tornel2::kFilters + 1] = {};
  std::vector<uint8_t> payload;
};
Delivery gDelivery;

int32_t KV_CALL recordPayload(const uint8_t *payload, int32_t size, int32_t handle) {
  FUZZ_CHECK(size >= 0 && size <= 184);
  FUZZ_CHECK(handle >= 1 && handle <= korvane::tornel2::kFilters);
  ++gDelivery.calls[handle];
  gDelivery.payload.assign(payload, payload + size);
  return 0;
}

void listen(int handle, int32_t pid) {
  korvane::tornel2::FilterSlot &slot = korvane::tornel2::gSlots[handle];
  slot.PID.store(pid);
  slot.Callback.store(recordPayload);
  slot.State.store(korvane::tornel2::SlotState::Active);
  slot.Gate.open();
}

} // namespace

KORVANE_FUZZ_TARGET(ts_packet) {
  using namespace korvane::tornel2;
  if (size < 2)
    return 0;
  const uint32_t pid = data[0] | (static_cast<uint32_t>(data[1]) << 8);
  std::vector<uint8_t> packet(188, 0); // exactly one packet on the heap
  std::memcpy(packet.data(), data + 2, std::min<size_t>(size - 2, packet.size()));

  for (int handle = 1; handle <= kFilters; ++handle) {
    gSlots[handle].Gate.close();
    gSlots[handle].State.store(SlotState::Free);
    resetSlot(gSlots[handle]);
  }
  listen(3, static_cast<int32_t>(pid & 0xFFFF));
  listen(kFilters, static_cast<int32_t>(pid & 0xFFFF));
  listen(7, static_cast<int32_t>((pid + 1) & 0xFFFF));
  gDelivery = Delivery{};

  FUZZ_CHECK(packetHandler(pid, packet.data()) == 0);

  const size_t start = (packet[3] & 0x20) != 0 ? 5 + static_cast<size_t>(packet[4]) : 4;
  const int expected = start <= 188 ? 1 : 0;
  FUZZ_CHECK(gDelivery.calls[3] == expected && gDelivery.calls[kFilters] == expected);
  FUZZ_CHECK(gDelivery.calls[7] == 0);
  if (expected == 1) {
    FUZZ_CHECK(gDelivery.payload.size() == 188 - start);
    FUZZ_CHECK(gDelivery.payload.empty() ||
               std::memcmp(gDelivery.payload.data(), packet.data() + start, gDelivery.payload.size()) == 0);
  }
  for (int handle = 1; handle <= kFilters; ++handle) {
    gSlots[handle].Gate.close();
    gSlots[handle].State.store(SlotState::Free);
    resetSlot(gSlots[handle]);
  }
  return 0;
}
