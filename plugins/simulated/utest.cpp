// The simulated device: always opens, accepts every tuning and DiSEqC request,
// reports full signal, and serves filters by replaying recorded files, one
// thread per filter, paced at the bitrate of the MPEG audio they hold.

#define KV_DEFINE_EXPORTS
#include "device_api.h"
#include "mpeg_audio.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kSlots = 5;
constexpr int32_t kFirstHandle = 100;
constexpr size_t kBlock = 4096;
// Pause between deliveries when the file's first block holds no MPEG audio
// frame header, so the thread still looks at its stop flag.
constexpr int kPauseWithoutHeaderMs = 100;

std::string replayFileName(uint16_t pid) { return "Device/Filter_" + std::to_string(pid) + ".dat"; }

// Pause between deliveries for a bitrate B in kbit/s: floor(32000 / B) - 5 ms.
int pauseMs(int bitrateKbps) {
  if (bitrateKbps <= 0)
    return kPauseWithoutHeaderMs;
  return 32768000 / (bitrateKbps * 1024) - 5;
}

// One replay: owns its thread, which delivers the file's blocks to the
// callback until stopped.
class TSource {
public:
  TSource(uint16_t pid, TFilterCallback callback, int32_t handle)
      : Handle(handle), PID(pid), Callback(callback), thread_([this] { run(); }) {}

  ~TSource() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  TSource(const TSource &) = delete;
  TSource &operator=(const TSource &) = delete;

  const int32_t Handle;

private:
  void run() {
    std::FILE *file = std::fopen(replayFileName(PID).c_str(), "rb");
    if (file == nullptr)
      return;
    size_t n = std::fread(buffer_, 1, kBlock, file);
    std::fseek(file, 0, SEEK_SET);
    const auto pause = std::chrono::milliseconds(pauseMs(korvane::mpeg::firstFrameBitrate(buffer_, n)));
    while (!stopped()) {
      Callback(buffer_, static_cast<int32_t>(n), Handle);
      if (sleepOrStop(pause))
        break;
      n = std::fread(buffer_, 1, kBlock, file);
      if (n < kBlock) {
        std::FILE *again = std::freopen(replayFileName(PID).c_str(), "rb", file);
        if (again == nullptr)
          return; // the file went away: nothing left to replay
        file = again;
      }
    }
    std::fclose(file);
  }

  bool stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
  }

  // Sleeps for the pause; returns true at once when asked to stop, so a
  // filter with a long pause is removed without waiting it out.
  bool sleepOrStop(std::chrono::milliseconds pause) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, pause, [this] { return stop_; });
  }

  const uint16_t PID;
  const TFilterCallback Callback;
  uint8_t buffer_[kBlock] = {};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_; // last: starts once everything above exists
};

// The filter table; a library unloaded with filters still active stops their
// threads as the table is destroyed.
std::unique_ptr<TSource> gSlots[kSlots];

// Stops every running replay and empties the slots, so the library is never
// unloaded under a running thread.
void stopAll() {
  for (auto &slot : gSlots)
    slot.reset();
}

} // namespace

extern "C" {

KV_EXPORT int32_t KV_CALL DVBOpen(int32_t) {
  stopAll();
  return -1;
}

KV_EXPORT void KV_CALL DVBClose(void) { stopAll(); }

KV_EXPORT void KV_CALL DVBGetInfo(TDeviceInfo *Info) {
  if (Info == nullptr)
    return;
  static const char kName[] = "Test Device DLL";
  Info->Signature = KV_DEVICE_SIGNATURE;
  std::memcpy(Info->Name, kName, sizeof kName); // the terminator, nothing after it
  Info->DeviceCount = 1;
  Info->FrontendType = 0;
  Info->FilterCount = kSlots;
}

KV_EXPORT int32_t KV_CALL DVBSetTuner(TTunerParams) { return 0; }

KV_EXPORT int32_t KV_CALL DVBSendDiSEqC(const uint8_t *, TByteArg, TByteArg) { return 0; }

KV_EXPORT int32_t KV_CALL DVBAddFilter(TWordArg PID, TFilterCallback Callback, TByteArg, uint8_t *, uint8_t *,
                                       TByteArg) {
  const auto pid = static_cast<uint16_t>(PID & 0xFFFF);
  if (Callback == nullptr)
    return 0;
  std::FILE *probe = std::fopen(replayFileName(pid).c_str(), "rb");
  if (probe == nullptr)
    return 0;
  std::fclose(probe);
  for (int i = 0; i < kSlots; ++i) {
    if (!gSlots[i]) {
      gSlots[i] = std::make_unique<TSource>(pid, Callback, kFirstHandle + i);
      return kFirstHandle + i;
    }
  }
  return 0;
}

KV_EXPORT int32_t KV_CALL DVBDelFilter(int32_t Handle) {
  for (auto &slot : gSlots) {
    if (slot && slot->Handle == Handle) {
      slot.reset(); // waits for the replay thread to end
      return -1;
    }
  }
  return 0;
}

KV_EXPORT int32_t KV_CALL DVBGetTunerStatus(uint8_t *Level, uint8_t *Quality) {
  if (Level != nullptr)
    *Level = 100;
  if (Quality != nullptr)
    *Quality = 100;
  return 0;
}

} // extern "C"
