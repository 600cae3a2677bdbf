#pragma once
// The COM card's filter table and the packet handler that serves it.

#include "device_api.h"

#include <atomic>
#include <cstdint>

namespace korvane::tornel2 {

constexpr int kFilters = 39;
constexpr int32_t kFreePid = -1;

// One filter slot. The packet handler reads it on the adapter's thread while
// the exports change it on the caller's, so each field is atomic: the flag is
// set only after the card accepted the PID and cleared before it is stopped.
struct TFilterSlot {
  std::atomic<int32_t> InUse{0};
  std::atomic<int32_t> PID{kFreePid};
  std::atomic<TFilterCallback> Callback{nullptr};
};

// Slots 1 to 39; slot 0 is never used, so a slot's number is its handle.
extern TFilterSlot gSlots[kFilters + 1];

// Empties a slot's PID and callback (its flag is the caller's business).
void resetSlot(TFilterSlot &slot);

// Registered with the adapter's data interface; runs on the adapter's thread
// once per passed packet (`packet`: 188 bytes).
int32_t KV_CALL packetHandler(uint32_t pid, const uint8_t *packet);

} // namespace korvane::tornel2
