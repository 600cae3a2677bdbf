// One thread adds and deletes filters while five filters deliver on the
// plug-in's or card layer's own threads: nothing crashes, no delivery carries a
// handle that was never given out, the filters standing at the end still
// deliver, and after DVBClose nothing arrives any more.

#include "bounded_wait.h"
#include "card_test_support.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace korvane;
using namespace korvane::test;
using namespace std::chrono_literals;

namespace {

std::mutex gMutex;
std::map<int32_t, long> gCounts; // deliveries per handle
std::set<int32_t> gGiven;        // every handle DVBAddFilter returned
std::atomic<long> gStrangers{0}; // deliveries with a handle never given out
std::atomic<long> gTotal{0};

int32_t KV_CALL count(const uint8_t *, int32_t size, int32_t handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (size < 0 || !gGiven.count(handle))
    ++gStrangers;
  ++gCounts[handle];
  ++gTotal;
  return 0;
}

long deliveriesOf(int32_t handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = gCounts.find(handle);
  return it == gCounts.end() ? 0 : it->second;
}

struct ChurnCase {
  const char *plugin;
  const char *settingsFile; // the stand-in card's settings, or nullptr
  const char *settings;
  size_t recordSize; // 188 for the transport-stream card, else any block
};

void PrintTo(const ChurnCase &c, std::ostream *os) { *os << c.plugin; }

// A replay file that the device delivers quickly: for the simulated device a
// first frame header at 448 kbit/s (a pause of 66 ms), for the cards plain
// records at the pace their settings give.
std::string replay(const ChurnCase &c, int pid) {
  std::string bytes(c.recordSize * 8, static_cast<char>(pid));
  if (std::string(c.plugin) == "Test")
    bytes.replace(0, 4, std::string{'\xFF', '\xFF', '\xE0', '\x00'});
  if (c.recordSize == 188)
    for (size_t at = 0; at < bytes.size(); at += 188) {
      bytes[at] = 0x47;
      bytes[at + 1] = 0x00;
      bytes[at + 2] = static_cast<char>(pid);
      bytes[at + 3] = 0x10; // payload only
    }
  return bytes;
}

class FilterChurn : public CardPluginFixture, public ::testing::WithParamInterface<ChurnCase> {
protected:
  void SetUp() override {
    CardPluginFixture::SetUp();
    std::lock_guard<std::mutex> lock(gMutex);
    gCounts.clear();
    gGiven.clear();
    gStrangers = 0;
    gTotal = 0;
  }
  int32_t add(int pid) {
    // Recorded as given before the plug-in can deliver with it.
    std::lock_guard<std::mutex> lock(gMutex);
    const int32_t handle = plugin_.DVBAddFilter(static_cast<uint16_t>(pid), count, 0, nullptr, nullptr, 0);
    if (handle > 0)
      gGiven.insert(handle);
    return handle;
  }
};

TEST_P(FilterChurn, FiltersComeAndGoWhileFiveDeliver) {
  const ChurnCase &c = GetParam();
  if (c.settingsFile != nullptr)
    settings(c.settingsFile, c.settings);
  constexpr int kFilters = 5;
  for (int pid = 18; pid < 18 + kFilters; ++pid)
    writeFile(program_.device() / ("Filter_" + std::to_string(pid) + ".dat"), replay(c, pid));
  ASSERT_NO_FATAL_FAILURE(load(c.plugin, {}));
  ASSERT_NE(plugin_.DVBOpen(0), 0);

  int32_t handles[kFilters];
  for (int i = 0; i < kFilters; ++i) {
    handles[i] = add(18 + i);
    ASSERT_GT(handles[i], 0) << "filter " << i;
  }
  ASSERT_TRUE(waitUntil([] { return gTotal.load() >= 20; }, 10s)) << "the five filters did not deliver 20 times";

  // The churn: each filter in turn is deleted and set again, 200 times in all,
  // while the other four go on delivering.
  StepWatchdog watchdog(20s); // a deletion that never returns ends the test, named
  for (int round = 0; round < 200; ++round) {
    const int i = round % kFilters;
    watchdog.step("round " + std::to_string(round) + ": DVBDelFilter and DVBAddFilter");
    ASSERT_NE(plugin_.DVBDelFilter(handles[i]), 0) << "round " << round;
    handles[i] = add(18 + i);
    ASSERT_GT(handles[i], 0) << "round " << round;
    std::this_thread::sleep_for(2ms);
  }

  for (int i = 0; i < kFilters; ++i) {
    const long before = deliveriesOf(handles[i]);
    EXPECT_TRUE(waitUntil([&] { return deliveriesOf(handles[i]) > before; }, 10s))
        << "filter " << i << " (handle " << handles[i] << ") went quiet";
  }
  EXPECT_EQ(gStrangers.load(), 0);

  watchdog.step("DVBClose");
  plugin_.DVBClose();
  const long closed = gTotal.load();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(gTotal.load(), closed) << "deliveries after DVBClose returned";
}

INSTANTIATE_TEST_SUITE_P(Devices, FilterChurn,
                         ::testing::Values(ChurnCase{"Test", nullptr, nullptr, 4096},
                                           ChurnCase{"Tornel1", "ttdvbacc.cfg", "block = 400\ninterval = 2\n", 400},
                                           ChurnCase{"Tornel3", "ttlcdacc.cfg", "block = 400\ninterval = 2\n", 400},
                                           ChurnCase{"Tornel2", "card_adapter.cfg", "interval = 1\n", 188}),
                         [](const auto &p) { return std::string(p.param.plugin); });

} // namespace
