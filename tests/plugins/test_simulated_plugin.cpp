// The simulated device, loaded with the real loader from a copy of the
// program folder; its replay files lie in that copy's Device folder.

#include "bounded_wait.h"
#include "common/program_folder.h"
#include "mpeg_audio.h"
#include "program_copy.h"
#include "tuner/device_plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace korvane;
using namespace std::chrono_literals;

namespace {

struct Delivery {
  std::string bytes;
  int32_t handle;
  std::chrono::steady_clock::time_point at;
};

// Deliveries seen by the callback, from whichever thread.
std::mutex gMutex;
std::vector<Delivery> gDeliveries;
std::atomic<int> gInCallback{0};
std::atomic<int> gCallbackSleepMs{0};

int32_t KV_CALL record(const uint8_t *data, int32_t size, int32_t handle) {
  gInCallback++;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gDeliveries.push_back({std::string(reinterpret_cast<const char *>(data), static_cast<size_t>(size)), handle,
                           std::chrono::steady_clock::now()});
  }
  if (int ms = gCallbackSleepMs.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  gInCallback--;
  return 0;
}

std::vector<Delivery> deliveriesFor(int32_t handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  std::vector<Delivery> out;
  for (const auto &d : gDeliveries)
    if (d.handle == handle)
      out.push_back(d);
  return out;
}

// Waits until `handle` has had `count` deliveries (or a generous limit passed).
std::vector<Delivery> waitFor(int32_t handle, size_t count) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    auto got = deliveriesFor(handle);
    if (got.size() >= count || std::chrono::steady_clock::now() > deadline)
      return got;
    std::this_thread::sleep_for(5ms);
  }
}

// Bytes numbered so that any block shows where in the file it came from.
std::string patterned(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i)
    s[i] = static_cast<char>((i * 7 + i / 4096) & 0x7F); // never 0xFF: no frame header by accident
  return s;
}

// An MPEG-1 Layer III frame header with the given bitrate index.
std::string frameHeader(int kbpsIndex) {
  return std::string{'\xFF', '\xFB', static_cast<char>(kbpsIndex << 4), '\x00'};
}

class SimulatedPlugin : public ::testing::Test {
protected:
  void SetUp() override {
    startDir_ = currentDirectory();
    {
      std::lock_guard<std::mutex> lock(gMutex);
      gDeliveries.clear();
    }
    gCallbackSleepMs = 0;
    ASSERT_TRUE(loadDevicePlugin(plugin_, program_.folder(), "Test"));
    ASSERT_EQ(plugin_.DVBOpen(0), -1);
  }
  void TearDown() override {
    plugin_.DVBClose();
    unloadDevicePlugin(plugin_);
    setCurrentDirectory(startDir_);
  }

  void replayFile(int pid, const std::string &bytes) {
    test::writeFile(program_.device() / ("Filter_" + std::to_string(pid) + ".dat"), bytes);
  }
  int32_t add(uint32_t pid) { return plugin_.DVBAddFilter(pid, record, 0, nullptr, nullptr, 0); }

  std::string startDir_;
  test::ProgramCopy program_;
  DevicePlugin plugin_;
};

TEST_F(SimulatedPlugin, InfoRecordIsWrittenByteForByte) {
  TDeviceInfo info;
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  const auto *bytes = reinterpret_cast<const uint8_t *>(&info);
  EXPECT_EQ(bytes[0], 16);
  EXPECT_EQ(std::string(info.Name), "Test Device DLL");
  EXPECT_EQ(bytes[16], 0) << "terminator at offset 16";
  for (size_t i = 17; i < 257; ++i)
    ASSERT_EQ(bytes[i], 0xAA) << "Name byte " << i << " after the terminator was written";
  EXPECT_EQ(info.DeviceCount, 1);
  EXPECT_EQ(info.FrontendType, 0);
  EXPECT_EQ(info.FilterCount, 5);
}

// Its recordings are looked for in the Device folder of the current
// directory: where that is missing, the device does not open and says why.
TEST_F(SimulatedPlugin, OpensOnlyWhereItsReplayFolderIs) {
  ASSERT_NE(plugin_.DVBGetOpenError, nullptr);
  EXPECT_EQ(plugin_.DVBGetOpenError(nullptr, 0), 0) << "opened in the program folder";
  test::TempFolder elsewhere;
  ASSERT_TRUE(setCurrentDirectory(elsewhere.folder()));
  EXPECT_EQ(plugin_.DVBOpen(0), 0);
  std::string here = currentDirectory();
  here.pop_back(); // the trailing '/'
  EXPECT_EQ(deviceOpenFailureReason(plugin_),
            "no replay folder \"Device\" in " + here +
                ", where the simulated device looks for its recordings: start the program from its own folder, "
                "with the Device folder beside it");
  ASSERT_TRUE(setCurrentDirectory(program_.folder()));
  EXPECT_EQ(plugin_.DVBOpen(0), -1);
  EXPECT_EQ(plugin_.DVBGetOpenError(nullptr, 0), 0);
}

// A replay file that is no file (a named pipe would hold a plain open for
// ever) keeps the device from opening, and the reason names it in the words
// of the program's readers; a name that leads nowhere is only a missing file.
TEST_F(SimulatedPlugin, AReplayThatIsNoFileIsNamedWhenTheDeviceOpens) {
  const fs::path replay = program_.device() / "Filter_16.dat";
  const struct {
    const char *name;
    std::function<void()> make;
    const char *reason; // empty: the device opens
  } cases[] = {
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(replay.c_str(), 0644), 0); }, "it is a named pipe, not a file"},
      {"folder", [&] { fs::create_directory(replay); }, "it is a folder"},
      {"link to a device", [&] { fs::create_symlink("/dev/null", replay); }, "it is a device, not a file"},
      {"link to nothing", [&] { fs::create_symlink(program_.path() / "none", replay); }, ""},
  };
  test::StepWatchdog watchdog(10s);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(replay);
    c.make();
    watchdog.step(std::string("DVBOpen with a replay that is a ") + c.name);
    if (*c.reason == '\0') {
      EXPECT_EQ(plugin_.DVBOpen(0), -1);
      EXPECT_EQ(add(16), 0) << "nothing to replay";
      continue;
    }
    EXPECT_EQ(plugin_.DVBOpen(0), 0);
    EXPECT_EQ(deviceOpenFailureReason(plugin_), "Cannot read " + replay.string() + ": " + c.reason);
  }
  fs::remove(replay);
  watchdog.step("DVBOpen once the replay is gone");
  EXPECT_EQ(plugin_.DVBOpen(0), -1);
  watchdog.step("done");
}

// A named pipe put in place of a replay file once the device is open: the
// filter is refused at once, and a replay under way that comes round to its
// file's start again ends instead of waiting for a writer, so that deleting
// its filter returns.
TEST_F(SimulatedPlugin, ANamedPipeInPlaceOfAReplayIsNeverWaitedFor) {
  test::StepWatchdog watchdog(10s);
  const fs::path pipe = program_.device() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_hard_link(pipe, program_.device() / "Filter_17.dat");
  watchdog.step("DVBAddFilter on a named pipe");
  EXPECT_EQ(add(17), 0);

  replayFile(18, patterned(100)); // no header: from the start again every 100 ms
  watchdog.step("DVBAddFilter on a file");
  const int32_t h = add(18);
  ASSERT_NE(h, 0);
  ASSERT_FALSE(waitFor(h, 2).empty());
  fs::rename(pipe, program_.device() / "Filter_18.dat");
  std::this_thread::sleep_for(300ms);
  const size_t count = deliveriesFor(h).size();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(deliveriesFor(h).size(), count) << "the replay went on over a named pipe";
  watchdog.step("DVBDelFilter of a replay that met a named pipe");
  EXPECT_EQ(plugin_.DVBDelFilter(h), -1);
  watchdog.step("done");
}

TEST_F(SimulatedPlugin, AcceptsEveryRequestAndReportsFullSignalUnlocked) {
  TTunerParams params{};
  params.Frequency = 11044000;
  EXPECT_EQ(plugin_.DVBSetTuner(params), 0);
  const uint8_t msg[] = {0xE0, 0x00, 0x00};
  EXPECT_EQ(plugin_.DVBSendDiSEqC(msg, 3, 255), 0);
  uint8_t level = 0, quality = 0;
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 0);
  EXPECT_EQ(level, 100);
  EXPECT_EQ(quality, 100);
}

TEST_F(SimulatedPlugin, HandlesRunFrom100AndSlotsAreReused) {
  replayFile(18, patterned(100));
  EXPECT_EQ(plugin_.DVBDelFilter(0), 0);
  std::vector<int32_t> handles;
  for (int i = 0; i < 5; ++i)
    handles.push_back(add(18)); // the same PID twice gives independent replays
  EXPECT_EQ(handles, (std::vector<int32_t>{100, 101, 102, 103, 104}));
  EXPECT_EQ(add(18), 0) << "a sixth filter has no slot";
  EXPECT_EQ(plugin_.DVBDelFilter(102), -1);
  EXPECT_EQ(plugin_.DVBDelFilter(102), 0) << "already deleted";
  EXPECT_EQ(plugin_.DVBDelFilter(105), 0);
  EXPECT_EQ(add(18), 102) << "the lowest free slot is taken";
  EXPECT_EQ(add(19), 0) << "no replay file for PID 19";
}

TEST_F(SimulatedPlugin, PidIsReadAsItsLow16Bits) {
  replayFile(18, patterned(100));
  const int32_t h = add(0x10012);
  ASSERT_EQ(h, 100);
  auto got = waitFor(h, 1);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].bytes, patterned(100));
}

TEST_F(SimulatedPlugin, ReplaysFirstBlockTwiceThenLoopsThroughTheFile) {
  // A header at 320 kbit/s: 95 ms between deliveries.
  std::string file = patterned(8192 + 100);
  file.replace(10, 4, frameHeader(14));
  replayFile(18, file);
  const int32_t h = add(18);
  auto got = waitFor(h, 8);
  ASSERT_GE(got.size(), 8u);
  const std::string b0 = file.substr(0, 4096), b1 = file.substr(4096, 4096), tail = file.substr(8192);
  const std::vector<std::string> expected = {b0, b0, b1, tail, b0, b1, tail, b0};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got[i].bytes.size(), expected[i].size()) << "delivery " << i;
    EXPECT_TRUE(got[i].bytes == expected[i]) << "delivery " << i;
  }
}

TEST_F(SimulatedPlugin, FileOfWholeBlocksGivesAnEmptyDeliveryPerLoop) {
  std::string file = patterned(8192);
  file.replace(0, 4, frameHeader(14));
  replayFile(20, file);
  const int32_t h = add(20);
  auto got = waitFor(h, 7);
  ASSERT_GE(got.size(), 7u);
  const std::vector<size_t> sizes = {4096, 4096, 4096, 0, 4096, 4096, 0};
  for (size_t i = 0; i < sizes.size(); ++i)
    EXPECT_EQ(got[i].bytes.size(), sizes[i]) << "delivery " << i;
}

// The pause between deliveries, from the first frame header's bitrate, or a
// fixed 100 ms for a file without one. The shortest of a few gaps is bounded
// on both sides, so a formula giving a longer pause fails too, while one late
// wake-up on a busy machine does not.
TEST_F(SimulatedPlugin, PauseComesFromTheFirstFrameHeaderOrIsFixed) {
  struct Row {
    const char *name;
    int pid;
    std::string file;
    std::chrono::milliseconds least, most;
  };
  std::string withHeader = patterned(300);
  withHeader.replace(5, 4, frameHeader(5)); // 64 kbit/s: floor(32000 / 64) - 5 = 495 ms
  const Row rows[] = {{"64 kbit/s", 21, withHeader, 495ms, 700ms}, {"no header", 22, patterned(300), 100ms, 300ms}};
  std::vector<int32_t> handles;
  for (const auto &row : rows) {
    replayFile(row.pid, row.file);
    handles.push_back(add(static_cast<uint32_t>(row.pid)));
  }
  for (size_t r = 0; r < std::size(rows); ++r) {
    SCOPED_TRACE(rows[r].name);
    auto got = waitFor(handles[r], 4);
    ASSERT_GE(got.size(), 4u);
    auto shortest = got[1].at - got[0].at;
    for (size_t i = 2; i < 4; ++i)
      shortest = std::min(shortest, got[i].at - got[i - 1].at);
    EXPECT_GE(shortest, rows[r].least);
    EXPECT_LT(shortest, rows[r].most);
  }
}

TEST_F(SimulatedPlugin, DelFilterReturnsOnlyAfterTheThreadEnded) {
  replayFile(18, patterned(100));
  gCallbackSleepMs = 150;
  const int32_t h = add(18);
  ASSERT_FALSE(waitFor(h, 1).empty());
  ASSERT_TRUE(test::waitUntil([] { return gInCallback.load() != 0; }, 5s)) << "no delivery under way within 5 s";
  EXPECT_EQ(plugin_.DVBDelFilter(h), -1);
  EXPECT_EQ(gInCallback.load(), 0) << "a delivery still runs after DelFilter returned";
  const size_t count = deliveriesFor(h).size();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(deliveriesFor(h).size(), count) << "a delivery after DelFilter";
}

TEST_F(SimulatedPlugin, CloseAndOpenStopEveryRunningReplay) {
  replayFile(18, patterned(100));
  const int32_t a = add(18), b = add(18);
  ASSERT_FALSE(waitFor(a, 1).empty());
  ASSERT_FALSE(waitFor(b, 1).empty());
  plugin_.DVBClose();
  const size_t count = deliveriesFor(a).size() + deliveriesFor(b).size();
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(deliveriesFor(a).size() + deliveriesFor(b).size(), count);

  ASSERT_EQ(plugin_.DVBOpen(0), -1);
  const int32_t c = add(18);
  EXPECT_EQ(c, 100) << "the slots are free again";
  ASSERT_FALSE(waitFor(c, 1).empty());
  ASSERT_EQ(plugin_.DVBOpen(0), -1);
  const size_t afterOpen = deliveriesFor(c).size();
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(deliveriesFor(c).size(), afterOpen) << "DVBOpen left a replay running";
}

// A filter callback that calls back into the plug-in on its first delivery:
// DVBDelFilter of its own handle, or DVBClose.
enum class FromCallback { Nothing, DelFilter, Close };
std::atomic<FromCallback> gFromCallback{FromCallback::Nothing};
std::atomic<int32_t> gResultInCallback{0};
DevicePlugin *gCalledPlugin = nullptr;

int32_t KV_CALL callIntoThePlugin(const uint8_t *data, int32_t size, int32_t handle) {
  record(data, size, handle);
  switch (gFromCallback.exchange(FromCallback::Nothing)) {
  case FromCallback::DelFilter:
    gResultInCallback = gCalledPlugin->DVBDelFilter(handle);
    break;
  case FromCallback::Close:
    gCalledPlugin->DVBClose();
    break;
  case FromCallback::Nothing:
    break;
  }
  return 0;
}

// Called from a filter's own callback, the exports stop that replay without
// waiting for the very thread they run on; the caller's next export, or the
// unload, waits for it.
TEST_F(SimulatedPlugin, DelFilterAndCloseFromInsideTheCallback) {
  const struct {
    FromCallback call;
    bool otherFilterGoesOn;
    int32_t nextHandle; // the lowest free slot afterwards
  } rows[] = {{FromCallback::DelFilter, true, 101}, {FromCallback::Close, false, 100}};
  replayFile(18, patterned(100)); // no header: a delivery every 100 ms
  gCalledPlugin = &plugin_;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.call == FromCallback::Close ? "DVBClose" : "DVBDelFilter");
    {
      std::lock_guard<std::mutex> lock(gMutex);
      gDeliveries.clear();
    }
    const int32_t other = add(18);
    ASSERT_FALSE(waitFor(other, 1).empty());
    gResultInCallback = 0;
    gFromCallback = row.call;
    const int32_t self = plugin_.DVBAddFilter(18, callIntoThePlugin, 0, nullptr, nullptr, 0);
    ASSERT_NE(self, 0);
    ASSERT_FALSE(waitFor(self, 1).empty());
    ASSERT_TRUE(test::waitUntil([] { return gFromCallback.load() == FromCallback::Nothing; }, 5s))
        << "the callback did not call into the plug-in within 5 s";
    const size_t otherBefore = deliveriesFor(other).size();
    std::this_thread::sleep_for(350ms);
    EXPECT_EQ(deliveriesFor(self).size(), 1u) << "the replay went on after it was stopped";
    if (row.call == FromCallback::DelFilter) {
      EXPECT_EQ(gResultInCallback.load(), -1);
    }
    if (row.otherFilterGoesOn) {
      EXPECT_GT(deliveriesFor(other).size(), otherBefore);
    } else {
      EXPECT_LE(deliveriesFor(other).size(), otherBefore + 1) << "at most one delivery already under way";
    }
    EXPECT_EQ(add(18), row.nextHandle);
    plugin_.DVBClose(); // waits for every thread, the stopped ones included
    EXPECT_EQ(gInCallback.load(), 0);
  }
}

struct HeaderCase;
void PrintTo(const HeaderCase &c, std::ostream *os);

struct HeaderCase {
  const char *name;
  std::vector<uint8_t> bytes;
  int kbps;
};

void PrintTo(const HeaderCase &c, std::ostream *os) { *os << c.name; }

class MpegHeaderScan : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MpegHeaderScan, FindsTheFirstQualifyingHeader) {
  const auto &c = GetParam();
  EXPECT_EQ(mpeg::firstFrameBitrate(c.bytes.data(), c.bytes.size()), c.kbps);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, MpegHeaderScan,
    ::testing::Values(HeaderCase{"mpeg1_layer2_192", {0xFF, 0xFD, 0xA0, 0x00}, 192},
                      HeaderCase{"mpeg1_layer1_448", {0xFF, 0xFF, 0xE0, 0x00}, 448},
                      HeaderCase{"mpeg2_layer3_8", {0xFF, 0xF3, 0x10, 0x00}, 8},
                      HeaderCase{"mpeg25_layer1_256", {0xFF, 0xE7, 0xE0, 0x00}, 256},
                      HeaderCase{"after_junk", {0x00, 0xFF, 0x12, 0xFF, 0xFB, 0x90, 0x00}, 128},
                      HeaderCase{"reserved_version", {0xFF, 0xEB, 0x90, 0x00}, 0},
                      HeaderCase{"reserved_layer", {0xFF, 0xF9, 0x90, 0x00}, 0},
                      HeaderCase{"bitrate_index_15", {0xFF, 0xFB, 0xF0, 0x00}, 0},
                      HeaderCase{"free_bitrate", {0xFF, 0xFB, 0x00, 0x00}, 0},
                      HeaderCase{"reserved_rate", {0xFF, 0xFB, 0x9C, 0x00}, 0},
                      HeaderCase{"reserved_emphasis", {0xFF, 0xFB, 0x90, 0x02}, 0},
                      HeaderCase{"cut_short", {0x00, 0xFF, 0xFB, 0x90}, 0},
                      HeaderCase{"skips_a_bad_one", {0xFF, 0xFB, 0xF0, 0x00, 0xFF, 0xFD, 0xA0, 0x00}, 192}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
