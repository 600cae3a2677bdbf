/*
 * Replays one recording per object. start reads the whole file into memory before the thread
 * exists, so the thread never touches the file. The thread loops over that copy in blocks. stop
 * raises the flag under the mutex and joins. The sink is set before the thread starts and is
 * called only on that thread.
 */
#include "replay_thread.h"

#include "standin_settings.h"

#include <algorithm>
#include <vector>

namespace korvane::standin {

namespace {

// A recording of more than this is no recording of a card's tables.
constexpr size_t kMaxReplayBytes = 256 * 1024 * 1024;

} // namespace

bool ReplayThread::start(const std::string &path, size_t block, int intervalMs, bool wholeBlocksOnly, Sink sink) {
  if (thread_.joinable() || block == 0)
    return false;
  std::optional<std::string> read = readDeviceFolderFile(path, kMaxReplayBytes);
  if (!read)
    return false;
  std::string content = std::move(*read);
  sink_ = std::move(sink);
  stop_ = false;
  thread_ = std::thread([this, content = std::move(content), block, intervalMs, wholeBlocksOnly]() mutable {
    run(std::move(content), block, intervalMs, wholeBlocksOnly);
  });
  return true;
}

void ReplayThread::stop() {
  if (!thread_.joinable())
    return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ReplayThread::run(std::string content, size_t block, int intervalMs, bool wholeBlocksOnly) {
  std::vector<uint8_t> buffer(block);
  size_t position = 0;
  const auto interval = std::chrono::milliseconds(std::max(intervalMs, 1));
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The wait comes before each delivery, so the first block arrives one interval after start,
      // and a stop is seen within one interval.
      if (wake_.wait_for(lock, interval, [this] { return stop_; }))
        return;
    }
    // Example: a 1000-byte file, block 188, wholeBlocksOnly. After five blocks the position is 940
    // with 60 bytes left, so it wraps to 0. Without the flag, the sixth delivery is that 60-byte
    // tail.
    if (position >= content.size() || (wholeBlocksOnly && content.size() - position < block))
      position = 0;
    size_t n = std::min(block, content.size() - position);
    if (wholeBlocksOnly && n < block)
      continue; // not even one whole block in the file
    std::copy_n(content.data() + position, n, buffer.data());
    position += n;
    sink_(buffer.data(), n);
  }
}

} // namespace korvane::standin
