#include "demux_filters.h"

#include "device_access_table.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/dvb/dmx.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korvane::linuxdvb {

namespace {

// The reader's buffer, and the kernel's buffer for the filter: room for
// bursts while a callback runs.
constexpr size_t kReadBytes = 65536;
constexpr unsigned long kDemuxBufferBytes = 1024 * 1024;
// How long a reader waits for data before it looks at its stop flag again,
// and how long it rests after a read that gave nothing.
constexpr int kPollMs = 500;
constexpr int kRestMs = 100;

// Set on reader threads: an export called from inside a filter callback must
// never wait for a reader thread, least of all its own.
thread_local bool tOnReaderThread = false;

} // namespace

// One filter: its demux handle, a wake-up handle and the thread that reads.
class DemuxReader {
public:
  DemuxReader(int demuxFd, int wakeFd, int32_t handle, TFilterCallback callback)
      : demuxFd_(demuxFd), wakeFd_(wakeFd), handle_(handle), callback_(callback), buffer_(kReadBytes) {
    thread_ = std::thread([this] { run(); });
  }

  // Wakes and joins the thread, then stops the filter and closes both handles.
  ~DemuxReader() {
    requestStop();
    if (thread_.joinable())
      thread_.join();
    dev().Ioctl(demuxFd_, DMX_STOP, nullptr);
    dev().Close(demuxFd_);
    ::close(wakeFd_);
  }

  DemuxReader(const DemuxReader &) = delete;
  DemuxReader &operator=(const DemuxReader &) = delete;

  // Tells the thread to end after the callback under way, without waiting.
  void requestStop() {
    stop_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(wakeFd_, &one, sizeof one);
  }
  bool stopping() const { return stop_; }

private:
  void rest() {
    pollfd wake{wakeFd_, POLLIN, 0};
    dev().Poll(&wake, 1, kRestMs);
  }

  void run() {
    tOnReaderThread = true;
    while (!stop_) {
      pollfd fds[2] = {{demuxFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
      const int ready = dev().Poll(fds, 2, kPollMs);
      if (stop_ || (ready > 0 && (fds[1].revents & POLLIN)))
        break;
      if (ready < 0) {
        if (errno != EINTR)
          rest();
        continue;
      }
      if (ready == 0)
        continue;
      if (!(fds[0].revents & (POLLIN | POLLPRI | POLLERR))) {
        rest(); // hung up or not valid: nothing to read until stopped
        continue;
      }
      const ssize_t n = dev().Read(demuxFd_, buffer_.data(), buffer_.size());
      if (n > 0) {
        callback_(buffer_.data(), static_cast<int32_t>(n), handle_);
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR && errno != EOVERFLOW && errno != ETIMEDOUT)) {
        rest(); // an overflow only lost data; anything else may repeat
      }
    }
  }

  const int demuxFd_;
  const int wakeFd_;
  const int32_t handle_;
  const TFilterCallback callback_;
  std::vector<uint8_t> buffer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

DemuxFilters::DemuxFilters() = default;

DemuxFilters::~DemuxFilters() { removeAll(); }

void DemuxFilters::takeStopping(Readers &into) {
  for (auto &slot : slots_)
    if (slot && slot->stopping())
      into.push_back(std::move(slot));
}

void DemuxFilters::endStopping() {
  if (tOnReaderThread)
    return;
  Readers ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    takeStopping(ended);
  }
  // Joined here, outside the lock: a callback under way may call back in.
}

int32_t DemuxFilters::add(int adapter, uint16_t pid, TFilterCallback callback) {
  if (callback == nullptr || adapter < 0)
    return 0;
  endStopping(); // their slots are free again
  std::lock_guard<std::mutex> lock(mutex_);
  int slot = 0;
  while (slot < kSlots && slots_[slot])
    ++slot;
  if (slot == kSlots)
    return 0;

  const std::string path = "/dev/dvb/adapter" + std::to_string(adapter) + "/demux0";
  const int demuxFd = dev().Open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (demuxFd < 0)
    return 0;
  // A smaller kernel buffer than asked for still works: the result is ignored.
  dev().Ioctl(demuxFd, DMX_SET_BUFFER_SIZE, reinterpret_cast<void *>(kDemuxBufferBytes));
  dmx_pes_filter_params filter{};
  filter.pid = pid;
  filter.input = DMX_IN_FRONTEND;
  // Whole transport-stream packets, header and all, on the demux handle: a
  // reader of tables needs the unit-start flag and the continuity counter.
  filter.output = DMX_OUT_TSDEMUX_TAP;
  filter.pes_type = DMX_PES_OTHER;
  filter.flags = DMX_IMMEDIATE_START;
  const int wakeFd = dev().Ioctl(demuxFd, DMX_SET_PES_FILTER, &filter) == 0 ? ::eventfd(0, EFD_CLOEXEC) : -1;
  if (wakeFd < 0) {
    dev().Close(demuxFd);
    return 0;
  }
  const int32_t handle = slot + 1;
  try {
    slots_[slot] = std::make_unique<DemuxReader>(demuxFd, wakeFd, handle, callback);
  } catch (...) {
    dev().Ioctl(demuxFd, DMX_STOP, nullptr);
    dev().Close(demuxFd);
    ::close(wakeFd);
    return 0;
  }
  return handle;
}

bool DemuxFilters::remove(int32_t handle) {
  if (handle < 1 || handle > kSlots)
    return false;
  if (tOnReaderThread) {
    // From a callback: the reader delivers nothing after the callback under
    // way; its thread is joined and its handles closed by the next call from
    // outside, which keeps the slot until then.
    std::lock_guard<std::mutex> lock(mutex_);
    DemuxReader *reader = slots_[handle - 1].get();
    if (reader == nullptr || reader->stopping())
      return false;
    reader->requestStop();
    return true;
  }
  Readers ended;
  bool removed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    takeStopping(ended); // a filter deleted by its own callback is not removed again
    if (slots_[handle - 1]) {
      ended.push_back(std::move(slots_[handle - 1]));
      removed = true;
    }
  }
  ended.clear(); // joins the threads outside the lock: a callback may call back in
  return removed;
}

void DemuxFilters::removeAll() {
  for (int32_t handle = 1; handle <= kSlots; ++handle)
    remove(handle);
}

} // namespace korvane::linuxdvb
