// PID filters of the LinuxDVB plug-in: one demux handle and one reader thread
// per filter, fed here through the fake demux's pipes.

#include "bounded_wait.h"
#include "linuxdvb_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace korvane;
using namespace korvane::test;
using namespace std::chrono_literals;

namespace {

// One call of the callback: the bytes it was handed, copied at once, and the handle it was given,
// so tests can tell the filters' streams apart.
struct Delivery {
  std::string bytes;
  int32_t handle;
};

// The callback and the test thread share these globals. The callback runs on the plug-in's reader
// threads, so every use of gDeliveries holds gMutex.
std::mutex gMutex;
std::vector<Delivery> gDeliveries;
// Counts callbacks under way. It is non-zero from entry to return, including any sleep, so a test
// can see a delivery caught in progress.
std::atomic<int> gInCallback{0};
// A non-zero value stretches every callback by that many milliseconds. This keeps a delivery
// running while the test deletes its filter.
std::atomic<int> gCallbackSleepMs{0};

// The callback every filter in these tests gets. It records the delivery, then sleeps if asked.
// The sleep comes after the lock is released, so waitForBytes is never held up by it.
int32_t KV_CALL record(const uint8_t *data, int32_t size, int32_t handle) {
  gInCallback++;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gDeliveries.push_back({std::string(reinterpret_cast<const char *>(data), static_cast<size_t>(size)), handle});
  }
  if (int ms = gCallbackSleepMs.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  gInCallback--;
  return 0;
}

// The bytes delivered to `handle` so far, once they reach `size` (or after a
// generous limit).
std::string waitForBytes(int32_t handle, size_t size) {
  // On timeout the loop returns what has arrived so far. A short delivery then fails the
  // comparison with its partial bytes instead of hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  for (;;) {
    // The result is rebuilt from scratch on each pass by joining every delivery for the handle in
    // arrival order. A stream cut into several reads therefore comes back whole.
    std::string got;
    {
      std::lock_guard<std::mutex> lock(gMutex);
      for (const Delivery &d : gDeliveries)
        if (d.handle == handle)
          got += d.bytes;
    }
    if (got.size() >= size || std::chrono::steady_clock::now() > deadline)
      return got;
    std::this_thread::sleep_for(2ms);
  }
}

class LinuxDvbFilters : public LinuxDvbTest {
protected:
  // The globals outlive each test, so deliveries and the sleep from an earlier test are cleared
  // before this one starts.
  void SetUp() override {
    LinuxDvbTest::SetUp();
    {
      std::lock_guard<std::mutex> lock(gMutex);
      gDeliveries.clear();
    }
    gCallbackSleepMs = 0;
  }
  // Adds a filter that uses the recording callback, with zero or null for every other argument.
  // The return value is the filter's handle, or 0 if the filter is refused.
  int32_t add(uint32_t pid) { return plugin_.DVBAddFilter(pid, record, 0, nullptr, nullptr, 0); }
};

TEST_F(LinuxDvbFilters, EachFilterDeliversItsPidWithItsHandle) {
  open();
  // 0x12 is the pid=18 in the demux settings expected below.
  const int32_t a = add(0x10012); // the PID is the slot's low 16 bits: 0x12
  const int32_t b = add(0x100);
  // Handles start at 1 and follow the order in which filters are added.
  ASSERT_EQ(a, 1);
  ASSERT_EQ(b, 2);
  // Whole packets of the PID on the demux handle (the tables' reader needs
  // their headers).
  EXPECT_EQ(fake_.filtersSet(), (std::vector<std::string>{"pid=18 in=fe out=tsdemux pes=other flags=4",
                                                          "pid=256 in=fe out=tsdemux pes=other flags=4"}));
  // The two PIDs are fed in turns. Filter a must still get only its own two pieces, joined in
  // order.
  ASSERT_TRUE(fake_.feed(0x12, "first "));
  ASSERT_TRUE(fake_.feed(0x100, std::string(100000, 'b')));
  ASSERT_TRUE(fake_.feed(0x12, "second"));
  EXPECT_EQ(waitForBytes(a, 12), "first second");
  EXPECT_EQ(waitForBytes(b, 100000), std::string(100000, 'b')) << "more than one read's worth";
}

TEST_F(LinuxDvbFilters, DelFilterReturnsAfterTheReaderHasStopped) {
  open();
  const int32_t h = add(18);
  ASSERT_EQ(h, 1);
  // Each delivery now lasts 200 ms, long enough for DVBDelFilter to be called while the callback
  // is still running.
  gCallbackSleepMs = 200;
  ASSERT_TRUE(fake_.feed(18, "x"));
  // DVBDelFilter is called only once the reader is inside the callback.
  ASSERT_TRUE(waitUntil([] { return gInCallback.load() != 0; }, 5s)) << "no delivery under way within 5 s";
  EXPECT_EQ(plugin_.DVBDelFilter(h), 1);
  // Had DVBDelFilter returned without joining the reader, the 200 ms sleep would still be under
  // way and this count would be 1.
  EXPECT_EQ(gInCallback.load(), 0) << "the running callback finished before DelFilter returned";
  EXPECT_EQ(fake_.openHandles(), 1u) << "only the frontend: the demux handle is closed";
  // The fake's feed reports false when no filter is set on that PID.
  EXPECT_FALSE(fake_.feed(18, "y")) << "no filter on PID 18 any more";
  EXPECT_EQ(plugin_.DVBDelFilter(h), 0) << "already deleted";
}

TEST_F(LinuxDvbFilters, SixteenSlotsWithHandlesOneToSixteen) {
  open();
  // Handle 0 is never issued, and deleting it reports 0.
  EXPECT_EQ(plugin_.DVBDelFilter(0), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(3), 0) << "never issued";
  // PIDs 101 to 116 fill the sixteen slots and get handles 1 to 16.
  for (int32_t expected = 1; expected <= 16; ++expected)
    ASSERT_EQ(add(static_cast<uint32_t>(100 + expected)), expected);
  EXPECT_EQ(add(200), 0) << "a 17th filter has no slot";
  EXPECT_EQ(plugin_.DVBDelFilter(17), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(-1), 0);
  // Deleting handle 5 frees slot 5, which the next add takes instead of a 17th slot.
  EXPECT_EQ(plugin_.DVBDelFilter(5), 1);
  EXPECT_EQ(add(200), 5) << "the lowest free slot is taken";
  // Sixteen demux handles plus the frontend.
  EXPECT_EQ(fake_.openHandles(), 17u);
  plugin_.DVBClose();
  EXPECT_EQ(fake_.openHandles(), 0u) << "close drops every filter";
  EXPECT_EQ(plugin_.DVBDelFilter(1), 0);
}

TEST_F(LinuxDvbFilters, RefusedFiltersLeaveNothingOpen) {
  // Filters are refused until the device is open.
  EXPECT_EQ(add(18), 0) << "not open";
  open();
  EXPECT_EQ(plugin_.DVBAddFilter(18, nullptr, 0, nullptr, nullptr, 0), 0) << "no callback";
  // The fake now rejects the demux filter setting. The refused add must close the demux handle it
  // opened, leaving only the frontend.
  fake_.refuseDemuxFilter = true;
  EXPECT_EQ(add(18), 0);
  EXPECT_EQ(fake_.openHandles(), 1u);
  fake_.refuseDemuxFilter = false;
  // The refusals took no slot, so the first free handle is still 1.
  EXPECT_EQ(add(18), 1);
}

TEST_F(LinuxDvbFilters, UnloadingWithoutCloseStopsTheReadersFirst) {
  open();
  ASSERT_EQ(add(18), 1);
  ASSERT_EQ(add(19), 2);
  // The library is unloaded with two readers still running and no DVBClose call.
  unloadDevicePlugin(plugin_);
  EXPECT_EQ(fake_.openHandles(), 0u) << "filters and frontend closed as the library went";
}

} // namespace
