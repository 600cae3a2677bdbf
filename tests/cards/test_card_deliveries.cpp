// Data of an active filter reaches the caller's callback on the card layer's
// own thread, with the filter's handle: whatever block the card library hands
// over (Tornel1, Tornel3), or the payload of each transport-stream packet
// (Tornel2). Deleting a filter stops its deliveries and no other.

#include "card_test_support.h"

#include <chrono>
#include <mutex>
#include <thread>

using namespace korvane;
using namespace korvane::test;
using namespace std::chrono_literals;

namespace {

struct Delivery {
  std::string bytes;
  int32_t handle;
};

std::mutex gMutex;
std::vector<Delivery> gDeliveries;

int32_t KV_CALL record(const uint8_t *data, int32_t size, int32_t handle) {
  std::lock_guard<std::mutex> lock(gMutex);
  gDeliveries.push_back({std::string(reinterpret_cast<const char *>(data), static_cast<size_t>(size)), handle});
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

std::vector<Delivery> waitFor(int32_t handle, size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    auto got = deliveriesFor(handle);
    if (got.size() >= count || std::chrono::steady_clock::now() > deadline)
      return got;
    std::this_thread::sleep_for(2ms);
  }
}

std::string patterned(size_t size, int seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i)
    s[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
  return s;
}

class CardDeliveries : public CardPluginFixture {
protected:
  void SetUp() override {
    CardPluginFixture::SetUp();
    std::lock_guard<std::mutex> lock(gMutex);
    gDeliveries.clear();
  }

  // Deleting `gone` stops its deliveries while `kept` goes on.
  void expectDeletionStopsOnly(int32_t gone, int32_t kept) {
    ASSERT_EQ(plugin_.DVBDelFilter(gone), 1);
    const size_t goneBefore = deliveriesFor(gone).size();
    const size_t keptBefore = deliveriesFor(kept).size();
    waitFor(kept, keptBefore + 5);
    EXPECT_GE(deliveriesFor(kept).size(), keptBefore + 5);
    EXPECT_LE(deliveriesFor(gone).size(), goneBefore + 1) << "at most one delivery already under way";
  }
};

struct LibraryCard {
  const char *plugin;
  const char *settings;
};

class LibraryCardDeliveries : public CardDeliveries, public ::testing::WithParamInterface<LibraryCard> {};

TEST_P(LibraryCardDeliveries, LibraryBlocksReachTheCallbackWithTheHandle) {
  settings(GetParam().settings, "block = 400\ninterval = 2\n");
  const std::string file18 = patterned(1000, 1), file19 = patterned(300, 2);
  writeFile(program_.device() / "Filter_18.dat", file18);
  writeFile(program_.device() / "Filter_19.dat", file19);
  ASSERT_NO_FATAL_FAILURE(load(GetParam().plugin, {}));
  ASSERT_EQ(plugin_.DVBOpen(0), 1);
  const int32_t first = plugin_.DVBAddFilter(18, record, 0, nullptr, nullptr, 0);
  const int32_t second = plugin_.DVBAddFilter(19, record, 0, nullptr, nullptr, 0);
  ASSERT_EQ(first, 1);
  ASSERT_EQ(second, 2);

  const auto got = waitFor(first, 4);
  ASSERT_GE(got.size(), 4u);
  const std::vector<std::string> expected = {file18.substr(0, 400), file18.substr(400, 400), file18.substr(800),
                                             file18.substr(0, 400)};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(got[i].bytes == expected[i]) << "delivery " << i;
  const auto other = waitFor(second, 2);
  ASSERT_GE(other.size(), 2u);
  EXPECT_TRUE(other[0].bytes == file19 && other[1].bytes == file19) << "a short file is handed over whole";

  expectDeletionStopsOnly(first, second);
}

INSTANTIATE_TEST_SUITE_P(Cards, LibraryCardDeliveries,
                         ::testing::Values(LibraryCard{"Tornel1", "ttdvbacc.cfg"},
                                           LibraryCard{"Tornel3", "ttlcdacc.cfg"}),
                         [](const auto &p) { return std::string(p.param.plugin); });

// A 188-byte transport-stream packet; with an adaptation field of
// `adaptation` bytes when it is not negative.
std::string packet(int adaptation, int seed) {
  std::string p = patterned(188, seed);
  p[0] = 0x47;
  p[1] = 0x00;
  p[2] = 0x12;
  p[3] = static_cast<char>(adaptation >= 0 ? 0x30 : 0x10);
  if (adaptation >= 0)
    p[4] = static_cast<char>(adaptation);
  return p;
}

using ComCardDeliveries = CardDeliveries;

TEST_F(ComCardDeliveries, EachPacketsPayloadReachesEveryFilterOfItsPid) {
  settings("card_adapter.cfg", "interval = 1\n");
  const std::string plain = packet(-1, 1), short_ = packet(10, 2), empty = packet(183, 3), overlong = packet(200, 4);
  writeFile(program_.device() / "Filter_18.dat", plain + empty + short_ + overlong);
  ASSERT_NO_FATAL_FAILURE(load("Tornel2", {}));
  ASSERT_EQ(plugin_.DVBOpen(0), 1);
  const int32_t first = plugin_.DVBAddFilter(18, record, 0, nullptr, nullptr, 0);
  const int32_t second = plugin_.DVBAddFilter(18, record, 0, nullptr, nullptr, 0);
  ASSERT_EQ(first, 1);
  ASSERT_EQ(second, 2);

  // Per loop of the file: the 184 bytes after the header, nothing of the
  // packet whose adaptation field fills it, the bytes after a 10-byte field,
  // and nothing at all of a packet whose field claims more than it holds. A
  // filter joins the stream wherever the card is in the file when it accepts
  // the PID, so its first delivery may be any of the three.
  const std::vector<std::string> cycle = {plain.substr(4), "", short_.substr(15)};
  for (int32_t handle : {first, second}) {
    const auto got = waitFor(handle, 7);
    ASSERT_GE(got.size(), 7u);
    size_t phase = 0;
    while (phase < cycle.size() && got[0].bytes != cycle[phase])
      ++phase;
    ASSERT_LT(phase, cycle.size()) << "handle " << handle << ": first delivery of " << got[0].bytes.size() << " bytes";
    for (size_t i = 0; i < 7; ++i) {
      const std::string &expected = cycle[(phase + i) % cycle.size()];
      EXPECT_EQ(got[i].bytes.size(), expected.size()) << "handle " << handle << " delivery " << i;
      EXPECT_TRUE(got[i].bytes == expected) << "handle " << handle << " delivery " << i;
    }
  }
  expectDeletionStopsOnly(first, second);
}

} // namespace
