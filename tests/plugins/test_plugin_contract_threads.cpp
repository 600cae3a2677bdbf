// The contract's promises about callbacks on every plug-in, while deliveries
// run on the plug-ins' and card layers' own threads: once DVBDelFilter or
// DVBClose has returned, no callback of the filter is running or starts; a
// callback may delete its own filter, which then delivers nothing more and
// frees its slot.
//
// Each filter is given a callback of its own from a pool, so a delivery names
// the filter it belongs to even where a handle has been given out again. A
// delivery that begins once its filter's deletion has returned is late; so is
// one still under way when the deletion returns.

#include "plugin_contract.h"

#include <array>
#include <utility>

using namespace korvane;
using namespace korvane::test;
using namespace std::chrono_literals;

namespace {

// One filter's life as its callback sees it.
struct FilterWatch {
  std::atomic<bool> deleted{true}; // its deletion has returned (or it was never added)
  std::atomic<int> running{0};     // its callbacks under way
  std::atomic<long> deliveries{0};
  std::atomic<int32_t> handle{0}; // as DVBAddFilter returned it; 0 until then
  // The first delivery holds until the test has begun the deletion, then a
  // little longer, so the deletion meets a delivery under way.
  std::atomic<bool> holdFirst{false};
  std::atomic<bool> holding{false};
  std::atomic<bool> deleting{false};
  // The first delivery deletes the filter itself, and its result.
  std::atomic<bool> deleteItself{false};
  std::atomic<int32_t> ownDeletion{0};
  std::atomic<bool> ownDeletionDone{false};
};

constexpr int kWatches = 64;
std::array<FilterWatch, kWatches> gWatch;
std::atomic<long> gLate{0};         // deliveries begun after their filter's deletion returned
std::atomic<long> gStrangers{0};    // deliveries with another filter's handle
std::atomic<long> gStillRunning{0}; // deletions that returned with a delivery under way
std::atomic<bool> gSlow{false};     // every delivery takes a while, so a close meets some under way
DevicePlugin *gPlugin = nullptr;

void deliver(int k, int32_t handle) {
  FilterWatch &w = gWatch[static_cast<size_t>(k)];
  w.running.fetch_add(1);
  if (w.deleted.load())
    ++gLate;
  const int32_t given = w.handle.load();
  if (given != 0 && given != handle)
    ++gStrangers;
  const bool first = w.deliveries.fetch_add(1) == 0;
  if (first && w.deleteItself.load()) {
    w.ownDeletion = gPlugin->DVBDelFilter(handle);
    w.ownDeletionDone = true;
  } else if (first && w.holdFirst.load()) {
    w.holding = true;
    waitUntil([&] { return w.deleting.load(); }, 2s);
    std::this_thread::sleep_for(300us); // the deletion is under way meanwhile
  } else if (gSlow.load()) {
    std::this_thread::sleep_for(200us);
  }
  w.running.fetch_sub(1);
}

int32_t KV_CALL unwatched(const uint8_t *, int32_t, int32_t) { return 0; }

template <int K> int32_t KV_CALL watched(const uint8_t *, int32_t, int32_t handle) {
  deliver(K, handle);
  return 0;
}

template <size_t... K> constexpr std::array<TFilterCallback, sizeof...(K)> callbacks(std::index_sequence<K...>) {
  return {watched<static_cast<int>(K)>...};
}
constexpr std::array<TFilterCallback, kWatches> kCallbacks = callbacks(std::make_index_sequence<kWatches>());

class ContractThreads : public PluginContract {
protected:
  void SetUp() override {
    for (FilterWatch &w : gWatch)
      forget(w);
    gLate = gStrangers = gStillRunning = 0;
    gSlow = false;
    gPlugin = &plugin_;
    PluginContract::SetUp();
  }

  static void forget(FilterWatch &w) {
    w.deleted = true;
    w.running = 0;
    w.deliveries = 0;
    w.handle = 0;
    w.holdFirst = w.holding = w.deleting = false;
    w.deleteItself = w.ownDeletionDone = false;
    w.ownDeletion = 0;
  }

  // Adds a filter watched by watch `k` (which must be idle).
  int32_t addWatched(int k, uint16_t pid, bool holdFirst = false, bool deleteItself = false) {
    FilterWatch &w = gWatch[static_cast<size_t>(k)];
    forget(w);
    w.holdFirst = holdFirst;
    w.deleteItself = deleteItself;
    w.deleted = false;
    const int32_t handle = add(pid, kCallbacks[static_cast<size_t>(k)]);
    w.handle = handle;
    return handle;
  }

  // Marks the filter of watch `k` deleted, now that its deletion has
  // returned: no delivery of it may be under way or begin from here on.
  static void deleted(int k) {
    FilterWatch &w = gWatch[static_cast<size_t>(k)];
    w.deleted = true; // before looking at `running`, so a delivery is caught one way or the other
    if (w.running.load() != 0)
      ++gStillRunning;
  }

  static bool deliveredAtLeast(int k, long count) { return gWatch[static_cast<size_t>(k)].deliveries.load() >= count; }

  StepWatchdog watchdog_{20s};
};

TEST_P(ContractThreads, NoCallbackAfterDelFilterReturnsThroughThousandsOfCycles) {
  constexpr int kCycles = 2000;
  ASSERT_NO_FATAL_FAILURE(open());
  // Two filters deliver throughout; the cycling ones share their PIDs (and so
  // the card's stream of packets, where a card has one per PID).
  ASSERT_GT(addWatched(0, kPidA), 0);
  ASSERT_GT(addWatched(1, kPidB), 0);
  ASSERT_TRUE(waitUntil([] { return deliveredAtLeast(0, 1) && deliveredAtLeast(1, 1); }, 10s))
      << "the lasting filters never delivered";

  for (int cycle = 0; cycle < kCycles; ++cycle) {
    const int k = 2 + cycle % (kWatches - 2);
    FilterWatch &w = gWatch[static_cast<size_t>(k)];
    watchdog_.step("cycle " + std::to_string(cycle) + ": DVBAddFilter");
    const int32_t handle = addWatched(k, cycle % 2 ? kPidB : kPidA, true);
    ASSERT_TRUE(inRange(handle)) << "cycle " << cycle << ": handle " << handle;
    ASSERT_TRUE(waitUntil([&] { return w.holding.load(); }, 5s)) << "cycle " << cycle << ": no delivery within 5 s";
    w.deleting = true;
    watchdog_.step("cycle " + std::to_string(cycle) + ": DVBDelFilter(" + std::to_string(handle) + ")");
    ASSERT_NE(plugin_.DVBDelFilter(handle), 0) << "cycle " << cycle;
    deleted(k);
  }
  watchdog_.step("after the cycles");
  EXPECT_EQ(gStillRunning.load(), 0) << "DVBDelFilter returned while its filter's callback ran";
  EXPECT_EQ(gLate.load(), 0) << "callbacks began after their filter's DVBDelFilter returned";
  EXPECT_EQ(gStrangers.load(), 0);

  const long before0 = gWatch[0].deliveries, before1 = gWatch[1].deliveries;
  EXPECT_TRUE(waitUntil([&] { return deliveredAtLeast(0, before0 + 2) && deliveredAtLeast(1, before1 + 2); }, 10s))
      << "the lasting filters stopped delivering";
}

TEST_P(ContractThreads, ACallbackDeletesItsOwnFilter) {
  const ContractCase &c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_GT(addWatched(0, kPidA), 0); // delivers throughout: the clock for "nothing more"
  ASSERT_TRUE(waitUntil([] { return deliveredAtLeast(0, 1); }, 10s));

  for (int round = 0; round < 10; ++round) {
    const int k = 1 + round;
    FilterWatch &w = gWatch[static_cast<size_t>(k)];
    watchdog_.step("round " + std::to_string(round) + ": a callback deletes its own filter");
    const int32_t handle = addWatched(k, round % 2 ? kPidB : kPidA, false, true);
    ASSERT_TRUE(inRange(handle)) << "round " << round;
    ASSERT_TRUE(waitUntil([&] { return w.ownDeletionDone.load() && w.running.load() == 0; }, 5s))
        << "round " << round << ": the callback did not delete its filter and return within 5 s";
    EXPECT_NE(w.ownDeletion.load(), 0) << "round " << round << ": refused from inside its callback";
    deleted(k); // its callback has returned: from here on it is late

    const long clock = gWatch[0].deliveries;
    ASSERT_TRUE(waitUntil([&] { return deliveredAtLeast(0, clock + 2); }, 10s));
    EXPECT_EQ(w.deliveries.load(), 1) << "round " << round << ": delivered after deleting itself";
    EXPECT_EQ(plugin_.DVBDelFilter(handle), 0) << "round " << round << ": deleted already";
  }
  EXPECT_EQ(gLate.load(), 0);
  EXPECT_EQ(gStrangers.load(), 0);

  // Every slot a callback freed is free: all but the lasting filter's can be
  // taken again, and no more.
  watchdog_.step("filling every slot");
  for (int i = 1; i < c.filterCount; ++i)
    EXPECT_TRUE(inRange(add(kPidB, unwatched))) << "filter " << i;
  EXPECT_EQ(add(kPidB, unwatched), 0);
}

TEST_P(ContractThreads, NoCallbackAfterDVBCloseReturnsWithEveryFilterDelivering) {
  const ContractCase &c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open());
  for (int k = 0; k < c.filterCount; ++k)
    ASSERT_GT(addWatched(k, k % 2 ? kPidB : kPidA), 0) << "filter " << k;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (int k = 0; k < c.filterCount; ++k)
          if (!deliveredAtLeast(k, 1))
            return false;
        return true;
      },
      10s))
      << "not every filter delivered";

  gSlow = true;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (int k = 0; k < c.filterCount; ++k)
          if (gWatch[static_cast<size_t>(k)].running.load() != 0)
            return true;
        return false;
      },
      10s))
      << "no delivery under way to close upon";
  watchdog_.step("DVBClose with every filter delivering");
  close();
  for (int k = 0; k < c.filterCount; ++k)
    deleted(k);
  std::this_thread::sleep_for(200ms); // room for a late delivery to show
  EXPECT_EQ(gStillRunning.load(), 0) << "DVBClose returned while a callback ran";
  EXPECT_EQ(gLate.load(), 0) << "callbacks after DVBClose returned";
}

INSTANTIATE_TEST_SUITE_P(Plugins, ContractThreads, ::testing::ValuesIn(kContractCases), contractCaseName);

} // namespace
