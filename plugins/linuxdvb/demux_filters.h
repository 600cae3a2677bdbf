#pragma once
// The filter table: up to 16 PID filters on /dev/dvb/adapterN/demux0, each
// on its own demux handle with its own reader thread that hands what it reads
// (whole 188-byte transport-stream packets of the PID) to the filter's
// callback. Handles are 1..16 (slot index + 1).

#include "device_api.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace korvane::linuxdvb {

class DemuxReader;

class DemuxFilters {
public:
  static constexpr int kSlots = 16;

  DemuxFilters();
  ~DemuxFilters();
  DemuxFilters(const DemuxFilters &) = delete;
  DemuxFilters &operator=(const DemuxFilters &) = delete;

  // Starts a filter for `pid` on adapter `adapter`; its handle, or 0 when no
  // slot is free, the callback is null, or the demux refuses.
  int32_t add(int adapter, uint16_t pid, TFilterCallback callback);
  // Stops the filter (its reader thread has ended when this returns) and
  // frees the slot; false for an unknown handle. Called from a callback, it
  // only tells the reader to end once the callback returns, and the next call
  // from outside frees the slot.
  bool remove(int32_t handle);
  // Stops every filter.
  void removeAll();

private:
  using Readers = std::vector<std::unique_ptr<DemuxReader>>;
  // Moves the readers told to end out of their slots (under the lock).
  void takeStopping(Readers &into);
  // Joins the readers told to end and frees their slots; nothing on a reader
  // thread.
  void endStopping();

  std::mutex mutex_;
  std::array<std::unique_ptr<DemuxReader>, kSlots> slots_;
};

} // namespace korvane::linuxdvb
