#pragma once
// The identification of the satellite after a tune: filters on the PIDs of
// the program association (0x0000), network information (0x0010) and
// service description (0x0011) tables, their deliveries read into the table
// reader, and the end of the run once both tables are whole (and the NIT has
// come round once more) or 12 s have passed. The filters are deleted at that
// end, at the next start and by stop().
//
// Threads: the filter callbacks run on the plug-in's threads. They only copy
// the bytes into the session's inbox under a lock (and may wake the reading
// thread); poll(), on the thread that owns the session, takes them out and
// reads them. A callback has no pointer of its own to carry, so each filter
// is given one of a fixed set of callback functions, bound to the session's
// inbox until its filter is deleted.

#include "ts/stream_reader.h"
#include "tuner/tuner_device.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class IdentifySession {
public:
  // Without a NIT or SDT by then, the transponder carries none.
  static constexpr double kWaitSeconds = 12.0;
  static constexpr std::array<uint16_t, 3> kPids = {0x0000, 0x0010, 0x0011};
  // Bytes kept waiting for poll(); more are dropped (a reader that never
  // polls must not grow without end).
  static constexpr size_t kMostWaitingBytes = 4 * 1024 * 1024;

  enum class State {
    Idle,        // never started, or stopped before the end
    Identifying, // filters running, tables awaited
    Finished,    // both tables whole, or the wait is over; filters deleted
  };

  // `wake` is called on a plug-in's thread when bytes arrive and none were
  // waiting: it may only hand work to the session's own thread (a queued
  // call) and must not call back into the session.
  explicit IdentifySession(std::function<void()> wake = {});
  // Deletes the filters still running.
  ~IdentifySession();
  IdentifySession(const IdentifySession &) = delete;
  IdentifySession &operator=(const IdentifySession &) = delete;

  // Ends a run under way, forgets what was read and adds the three filters
  // on `device`, which must outlive the run (or stop() must come first).
  // The run ends once both tables are whole, or `waitSeconds` after the
  // start; when the device refuses all three filters, at once.
  void start(TunerDevice &device, double nowSeconds, double waitSeconds = kWaitSeconds);
  // Deletes the filters; the result read so far stays.
  void stop();
  // Reads what was delivered since the last call and ends the run when it
  // is over. True when the state or the result changed.
  bool poll(double nowSeconds);

  State state() const { return state_; }
  const ts::Identification &result() const { return reader_.result(); }
  bool positionKnown() const { return result().positionTenthsEast.has_value(); }
  // When the position became known, on the clock of start() and poll().
  std::optional<double> identifiedAt() const { return identifiedAt_; }
  // Why the run found no position, in words: once it is finished without
  // one (the device's refusal, the damage the reader met, no network table
  // in the wait, ...), and as soon as the network tables disagree. Empty
  // while there is no reason yet, and once the position is known.
  std::string reason() const;
  // Whether neither a NIT nor an SDT of this transport stream came.
  bool noNetworkInformation() const { return !result().nitSeen && !result().sdtSeen; }
  int filtersRunning() const { return static_cast<int>(filters_.size()); }
  ts::ReaderCounts counts() const { return reader_.counts(); }
  const std::string &lastProblem() const { return reader_.lastProblem(); }

  struct Inbox;

private:
  struct Filter {
    int route;
    int32_t handle;
  };
  // How a filter's deliveries are read, decided by its first one.
  enum class Form { Unknown, Packets, Payloads };

  void finish();

  std::unique_ptr<Inbox> inbox_;
  TunerDevice *device_ = nullptr;
  std::vector<Filter> filters_;
  std::vector<Form> forms_;
  ts::StreamReader reader_;
  State state_ = State::Idle;
  double startedAt_ = 0;
  double waitSeconds_ = kWaitSeconds;
  std::optional<double> identifiedAt_;
  std::vector<uint16_t> refusedPids_; // the PIDs the device gave no filter for
};

} // namespace korvane
