#pragma once
// The COM card's filter table and the packet handler that serves it.

#include "delivery_gate.h"
#include "device_api.h"

#include <atomic>
#include <cstdint>

namespace korvane::tornel2 {

constexpr int kFilters = 39;
constexpr int32_t kFreePid = -1;

// Where a slot is in its life. Only the exports change it: Free to Active
// (DVBAddFilter) and back (DVBDelFilter, DVBClose) on the caller's thread;
// Active to Retiring when a callback deletes its filter, on the adapter's
// thread, and Retiring to Free once the caller's thread has told the card.
enum class SlotState : int32_t {
  Free,
  Active,
  Retiring, // deleted from inside a callback: delivers nothing, the card not yet told
  Closing,  // being deleted from outside
};

// One filter slot. The packet handler reads it on the adapter's thread while
// the exports change it on the caller's. A delivery passes the slot's gate:
// the PID and the callback are set before the gate opens and cleared only
// after it has closed, so they stand still while a delivery runs.
struct FilterSlot {
  std::atomic<SlotState> State{SlotState::Free};
  std::atomic<int32_t> PID{kFreePid};
  std::atomic<TFilterCallback> Callback{nullptr};
  korvane::plugins::DeliveryGate Gate;
};

// Slots 1 to 39; slot 0 is never used, so a slot's number is its handle.
// Defined in tornel2.cpp, beside what releases the card at unload.
extern FilterSlot gSlots[kFilters + 1];

// Empties a slot's PID and callback (its state and gate are the caller's
// business).
void resetSlot(FilterSlot &slot);

// Registered with the adapter's data interface; runs on the adapter's thread
// once per passed packet (`packet`: 188 bytes).
int32_t KV_CALL packetHandler(uint32_t pid, const uint8_t *packet);

} // namespace korvane::tornel2
