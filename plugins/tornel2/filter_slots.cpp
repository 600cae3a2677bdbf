#include "filter_slots.h"

#include <cstring>

namespace korvane::tornel2 {

namespace {
constexpr size_t kPacketSize = 188;
} // namespace

void resetSlot(FilterSlot &slot) {
  slot.PID.store(kFreePid, std::memory_order_release);
  slot.Callback.store(nullptr, std::memory_order_release);
}

// Hands the payload of one transport-stream packet to every active filter of
// its PID. The payload follows the 4-byte header, or the adaptation field
// when one is present; a packet whose adaptation field claims more bytes than
// the packet holds carries no payload and is dropped.
int32_t KV_CALL packetHandler(uint32_t pid, const uint8_t *packet) {
  if (packet == nullptr)
    return 0;
  size_t start = 4;
  if ((packet[3] & 0x20) != 0)
    start = 5 + static_cast<size_t>(packet[4]);
  if (start > kPacketSize)
    return 0;
  const auto packetPid = static_cast<int32_t>(pid & 0xFFFF);
  uint8_t payload[kPacketSize];
  const size_t size = kPacketSize - start;
  std::memcpy(payload, packet + start, size);
  for (int32_t handle = 1; handle <= kFilters; ++handle) {
    FilterSlot &slot = gSlots[handle];
    if (slot.PID.load(std::memory_order_acquire) != packetPid)
      continue;
    // Through the gate, the slot stands still: asked again, it may since
    // have been deleted and set up for another PID.
    const korvane::plugins::DeliveryGate::Pass pass(slot.Gate);
    if (!pass || slot.PID.load(std::memory_order_acquire) != packetPid)
      continue;
    if (const TFilterCallback callback = slot.Callback.load(std::memory_order_acquire))
      callback(payload, static_cast<int32_t>(size), handle);
  }
  return 0;
}

} // namespace korvane::tornel2
