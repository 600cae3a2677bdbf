// The simulated device: opens wherever its replay folder is found, accepts
// every tuning and DiSEqC request, reports full signal, and serves filters by
// replaying recorded files, one thread per filter, paced at the bitrate of the
// MPEG audio they hold.

#define KV_DEFINE_EXPORTS
#include "common/bounded_file.h"
#include "device_api.h"
#include "mpeg_audio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSlots = 5;
constexpr int32_t kFirstHandle = 100;
constexpr size_t kBlock = 4096;
// Pause between deliveries when the file's first block holds no MPEG audio
// frame header, so the thread still looks at its stop flag.
constexpr int kPauseWithoutHeaderMs = 100;

std::string replayFileName(uint16_t pid) { return "Device/Filter_" + std::to_string(pid) + ".dat"; }

// The folder of the replay files, as replayFileName names it.
constexpr const char *kReplayFolder = "Device";

// Why the last DVBOpen failed; empty after one that succeeded.
std::string gOpenProblem;

// Opens a replay file for reading without ever waiting: a named pipe at its
// name would hold a plain open until something writes to it (for ever, with
// nothing to write), and the filter's set-up with it. Only a regular file is
// opened at all (a device is not even opened, since opening some has effects
// of its own); the look after opening is the one that counts. Null for
// anything else, and for a file that is not there.
std::FILE *openReplay(const std::string &path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE *file = ::fdopen(fd, "rb");
  if (file == nullptr)
    ::close(fd);
  return file;
}

// Whether `name` is that of a replay file: "Filter_" digits ".dat".
bool isReplayName(const std::string &name) {
  constexpr std::string_view kStart = "Filter_", kEnd = ".dat";
  if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd))
    return false;
  return std::all_of(name.begin() + kStart.size(), name.end() - kEnd.size(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Why the replay folder cannot be replayed: the first replay file by name
// that is no regular file (a named pipe, a device, a folder), in the words
// of the program's other readers ("Cannot read <path>: it is a named pipe,
// not a file"). Empty when every one is a file.
std::string replayFolderProblem(const std::string &folder) {
  DIR *dir = ::opendir(folder.c_str());
  if (dir == nullptr)
    return {};
  std::vector<std::string> names;
  while (const dirent *entry = ::readdir(dir))
    if (isReplayName(entry->d_name))
      names.emplace_back(entry->d_name);
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      char here[4096];
      const std::string shown = ::getcwd(here, sizeof here) != nullptr ? std::string(here) + "/" + path : path;
      return "Cannot read " + shown + ": " + korvane::notAFileReason(st.st_mode);
    }
  }
  return {};
}

// Pause between deliveries for a bitrate B in kbit/s: floor(32000 / B) - 5 ms.
int pauseMs(int bitrateKbps) {
  if (bitrateKbps <= 0)
    return kPauseWithoutHeaderMs;
  return 32768000 / (bitrateKbps * 1024) - 5;
}

// Set on replay threads: exports called from inside a filter callback must
// never wait for a replay thread (least of all their own), since that thread
// may be waiting for them.
thread_local bool tOnReplayThread = false;

bool onReplayThread() { return tOnReplayThread; }

// One replay: owns its thread, which delivers the file's blocks to the
// callback until stopped.
class Source {
public:
  Source(uint16_t pid, TFilterCallback callback, int32_t handle)
      : Handle(handle), PID(pid), Callback(callback), thread_([this] { run(); }) {}

  // Stops the replay and waits for its thread, which must not be the
  // calling one (see finish()).
  ~Source() {
    requestStop();
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach(); // never reached by the exports; better than ending the process
    else if (thread_.joinable())
      thread_.join();
  }

  Source(const Source &) = delete;
  Source &operator=(const Source &) = delete;

  // Tells the thread to stop after the delivery under way, without waiting.
  void requestStop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
  }

  const int32_t Handle;

private:
  void run() {
    tOnReplayThread = true;
    try {
      replay();
    } catch (...) {
      // Out of memory for the file name: this replay ends, nothing else.
    }
  }

  void replay() {
    std::FILE *file = openReplay(replayFileName(PID));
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
        // From the start again, of what stands at the name now.
        std::fclose(file);
        file = openReplay(replayFileName(PID));
        if (file == nullptr)
          return; // the file went away (or is no file now): nothing left to replay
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

using Sources = std::vector<std::unique_ptr<Source>>;

// The filter table, and the replays stopped from inside a callback whose
// threads are still to be waited for. The exports run on the caller's thread
// and, through callbacks, on replay threads, so both are guarded; a replay is
// only ever waited for outside the guard.
struct FilterTable {
  std::mutex mutex;
  std::unique_ptr<Source> slots[kSlots];
  Sources retired;

  FilterTable() = default;
  FilterTable(const FilterTable &) = delete;
  FilterTable &operator=(const FilterTable &) = delete;
  // A library unloaded with replays still active stops their threads first.
  ~FilterTable();
} gTable;

// Ends the given replays. Outside a replay thread that means waiting for each
// thread; on a replay thread it only tells them to stop and leaves them to be
// waited for by the next export called from outside (or the unload).
void finish(Sources sources) {
  if (!onReplayThread())
    return; // each destructor waits for its thread
  for (auto &source : sources)
    source->requestStop();
  std::lock_guard<std::mutex> lock(gTable.mutex);
  try {
    gTable.retired.reserve(gTable.retired.size() + sources.size());
  } catch (...) {
    // No room to keep them: let them go unfreed rather than free a replay
    // under its own running thread.
    for (auto &source : sources)
      static_cast<void>(source.release());
    return;
  }
  for (auto &source : sources)
    gTable.retired.push_back(std::move(source));
}

// The replays stopped from inside callbacks, to be waited for now.
Sources takeRetired() {
  Sources out;
  if (onReplayThread())
    return out;
  std::lock_guard<std::mutex> lock(gTable.mutex);
  out.swap(gTable.retired);
  return out;
}

// Stops every running replay and empties the slots, so the library is never
// unloaded under a running thread.
void stopAll() {
  Sources sources = takeRetired();
  {
    std::lock_guard<std::mutex> lock(gTable.mutex);
    for (auto &slot : gTable.slots)
      if (slot)
        sources.push_back(std::move(slot));
  }
  finish(std::move(sources));
}

FilterTable::~FilterTable() {
  try {
    stopAll();
  } catch (...) {
    // Left to the members' destructors, which also wait for each thread.
  }
}

int32_t addFilter(uint16_t pid, TFilterCallback callback) {
  // Replays stopped from inside their callbacks are waited for first, so a
  // handle is given out again only once its last callback has returned.
  takeRetired();
  if (callback == nullptr)
    return 0;
  std::FILE *probe = openReplay(replayFileName(pid));
  if (probe == nullptr)
    return 0;
  std::fclose(probe);
  std::lock_guard<std::mutex> lock(gTable.mutex);
  for (int i = 0; i < kSlots; ++i) {
    if (!gTable.slots[i]) {
      // A thread that cannot be started throws: the slot stays empty.
      gTable.slots[i] = std::make_unique<Source>(pid, callback, kFirstHandle + i);
      return kFirstHandle + i;
    }
  }
  return 0;
}

int32_t delFilter(int32_t handle) {
  Sources sources = takeRetired();
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(gTable.mutex);
    for (auto &slot : gTable.slots) {
      if (slot && slot->Handle == handle) {
        sources.push_back(std::move(slot));
        found = true;
        break;
      }
    }
  }
  finish(std::move(sources)); // waits for the replay thread to end, unless called from one
  return found ? -1 : 0;
}

} // namespace

// No export lets an exception out into its caller: a failure is reported by
// the export's failure result.
extern "C" {

KV_EXPORT int32_t KV_CALL DVBOpen(int32_t) {
  try {
    stopAll();
    gOpenProblem.clear();
    // The recordings lie in the Device folder of the current directory,
    // which the program makes its own folder once the plug-in is loaded.
    struct stat st {};
    if (::stat(kReplayFolder, &st) != 0 || !S_ISDIR(st.st_mode)) {
      char here[4096];
      gOpenProblem = std::string("no replay folder \"") + kReplayFolder + "\" in " +
                     (::getcwd(here, sizeof here) != nullptr ? here : "the current folder") +
                     ", where the simulated device looks for its recordings: start the program from its own "
                     "folder, with the Device folder beside it";
      return 0;
    }
    // A replay that is no file could never deliver: the open says so, where
    // a filter refused later could not.
    if (std::string problem = replayFolderProblem(kReplayFolder); !problem.empty()) {
      gOpenProblem = std::move(problem);
      return 0;
    }
    return -1;
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBGetOpenError(char *Text, int32_t Size) {
  return KvCopyOpenError(gOpenProblem.c_str(), Text, Size);
}

KV_EXPORT void KV_CALL DVBClose(void) {
  try {
    stopAll();
  } catch (...) {
  }
}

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
  try {
    return addFilter(static_cast<uint16_t>(PID & 0xFFFF), Callback);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBDelFilter(int32_t Handle) {
  try {
    return delFilter(Handle);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBGetTunerStatus(uint8_t *Level, uint8_t *Quality) {
  if (Level != nullptr)
    *Level = 100;
  if (Quality != nullptr)
    *Quality = 100;
  return 0;
}

} // extern "C"
