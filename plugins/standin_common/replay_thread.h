#pragma once
// Replays a recorded file on a thread of its own, the way a card hands over
// received data: blocks of a fixed size, one every `interval`, looping to the
// start at the end of the file. A file shorter than one block is delivered
// whole each time; with `wholeBlocksOnly` a short tail is skipped instead (a
// transport stream is handed over in whole packets only).

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::standin {

class ReplayThread {
public:
  using Sink = std::function<void(const uint8_t *data, size_t size)>;

  ReplayThread() = default;
  ~ReplayThread() { stop(); }
  ReplayThread(const ReplayThread &) = delete;
  ReplayThread &operator=(const ReplayThread &) = delete;

  // Starts delivering `path` to `sink`; false (and nothing started) when the
  // file cannot be read or a replay is already running.
  bool start(const std::string &path, size_t block, int intervalMs, bool wholeBlocksOnly, Sink sink);
  // Stops the replay and waits for its thread; returns at once when none runs.
  void stop();
  bool running() const { return thread_.joinable(); }

private:
  void run(std::string content, size_t block, int intervalMs, bool wholeBlocksOnly);

  Sink sink_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

} // namespace korvane::standin
