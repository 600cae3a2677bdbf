// The identification after a tune, through the simulated device: filters on
// the three table PIDs replaying generated streams from Device/Filter_<PID>.dat
// on the device's own threads, the end of the run when the tables are whole,
// the filters deleted then, the end after 12 s without tables, and why a run
// found no position.

#include "common/program_folder.h"
#include "program_copy.h"
#include "ts_streams.h"
#include "tuner/device_plugin.h"
#include "tuner/identify_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

using namespace korvane;
using namespace korvane::test;
using namespace std::chrono_literals;

namespace {

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class IdentifySessionTest : public ::testing::Test {
protected:
  void SetUp() override { startDir_ = currentDirectory(); }
  void TearDown() override {
    if (plugin_.loaded()) {
      plugin_.DVBClose();
      unloadDevicePlugin(plugin_);
    }
    setCurrentDirectory(startDir_);
  }

  void writeStreams(const std::map<uint16_t, ts_streams::Bytes> &streams) {
    for (const auto &entry : std::filesystem::directory_iterator(program_.device()))
      if (entry.path().filename().string().starts_with("Filter_"))
        std::filesystem::remove(entry.path());
    for (const auto &[pid, bytes] : streams)
      writeFile(program_.device() / ("Filter_" + std::to_string(pid) + ".dat"),
                std::string(bytes.begin(), bytes.end()));
  }

  PluginTunerDevice &open() {
    EXPECT_TRUE(loadDevicePlugin(plugin_, program_.folder(), "Test"));
    EXPECT_NE(plugin_.DVBOpen(0), 0);
    device_ = std::make_unique<PluginTunerDevice>(plugin_);
    return *device_;
  }

  // Polls as a window would, until the run ends or 10 s pass.
  void runToEnd(IdentifySession &session) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (session.state() == IdentifySession::State::Identifying && std::chrono::steady_clock::now() < deadline) {
      session.poll(secondsNow());
      std::this_thread::sleep_for(10ms);
    }
  }

  std::string startDir_;
  ProgramCopy program_;
  DevicePlugin plugin_;
  std::unique_ptr<PluginTunerDevice> device_;
};

TEST_F(IdentifySessionTest, IdentifiesFromTheReplayedTablesAndDeletesItsFilters) {
  writeStreams(ts_streams::filterStreams(ts_streams::Transponder{}));
  std::atomic<int> wakes{0};
  IdentifySession session([&] { ++wakes; });
  session.start(open(), secondsNow());
  EXPECT_EQ(session.state(), IdentifySession::State::Identifying);
  EXPECT_EQ(session.filtersRunning(), 3);
  runToEnd(session);

  EXPECT_EQ(session.state(), IdentifySession::State::Finished);
  EXPECT_EQ(session.filtersRunning(), 0);
  const ts::Identification &r = session.result();
  ASSERT_TRUE(r.positionTenthsEast) << session.lastProblem();
  EXPECT_EQ(*r.positionTenthsEast, 192);
  EXPECT_EQ(r.networkName, "ASTRA");
  EXPECT_TRUE(r.complete());
  EXPECT_TRUE(session.identifiedAt());
  EXPECT_GT(wakes.load(), 0) << "deliveries woke the reading thread";
  EXPECT_TRUE(session.reason().empty());
  // The device's five filter slots are all free again.
  for (int32_t handle = 100; handle < 105; ++handle)
    EXPECT_EQ(plugin_.DVBAddFilter(
                  0, [](const uint8_t *, int32_t, int32_t) -> int32_t { return 0; }, 0, nullptr, nullptr, 0),
              handle);
}

TEST_F(IdentifySessionTest, ADeviceWithoutTheTablesFilesEndsAtOnceWithTheReason) {
  IdentifySession session;
  session.start(open(), secondsNow());
  EXPECT_EQ(session.state(), IdentifySession::State::Finished);
  EXPECT_FALSE(session.positionKnown());
  EXPECT_EQ(session.reason(), "the device gives no filters for the network tables (PIDs 0x0000, 0x0010, 0x0011)");
}

// Packets of the three PIDs that hold no table (only stuffing): the run waits
// 12 s on its clock, then says no network table came.
TEST_F(IdentifySessionTest, WithoutTablesTheRunEndsAfterTwelveSeconds) {
  std::map<uint16_t, ts_streams::Bytes> streams;
  for (const uint16_t pid : IdentifySession::kPids)
    streams[pid] = ts_streams::stuffingPackets(pid);
  writeStreams(streams);
  IdentifySession session;
  const double t0 = 1000.0;
  session.start(open(), t0);
  std::this_thread::sleep_for(300ms); // deliveries come and are read
  session.poll(t0 + 11.9);
  EXPECT_EQ(session.state(), IdentifySession::State::Identifying);
  EXPECT_GT(session.counts().packets, 0u);
  EXPECT_TRUE(session.poll(t0 + 12.0));
  EXPECT_EQ(session.state(), IdentifySession::State::Finished);
  EXPECT_TRUE(session.noNetworkInformation());
  EXPECT_EQ(session.reason(), "no network table within 12 s");
  EXPECT_EQ(session.filtersRunning(), 0);
}

// A run that ends without a position names what it saw: each kind of damage
// with how often (the counts depend on how many repetitions came in the
// wait), network tables that disagree, a device that delivered nothing, or
// filters it did not give.
TEST_F(IdentifySessionTest, ARunWithoutAPositionSaysWhy) {
  using ts_streams::Damage;
  std::map<uint16_t, ts_streams::Bytes> nitStuffing = {{0x10, ts_streams::stuffingPackets(0x10)}};
  const struct {
    const char *name;
    std::map<uint16_t, ts_streams::Bytes> streams;
    const char *reason; // a regular expression
  } cases[] = {
      {"CRC failures", ts_streams::damagedStreams(Damage::CrcFailures),
       R"(tables damaged: CRC failures on \d+ sections)"},
      {"section_length", ts_streams::damagedStreams(Damage::SectionTooLong),
       R"(tables damaged: \d+ sections with a section_length over 1021)"},
      {"descriptor loop", ts_streams::damagedStreams(Damage::DescriptorOverrun),
       R"(tables damaged: \d+ unreadable sections \(network descriptors: a descriptor \(tag 64\) of 64 bytes runs )"
       R"(past its loop\))"},
      {"packets lost", ts_streams::damagedStreams(Damage::PacketsLost),
       R"(packets lost: \d+ jumps of the continuity counter)"},
      {"tables that disagree", ts_streams::disagreeingStreams(), R"(the network tables disagree: 19\.2E and 13\.0E)"},
      {"nothing delivered",
       {{0x00, {}}, {0x10, {}}, {0x11, {}}},
       R"(no network table within 1 s; nothing came through the filters)"},
      {"filters not given", nitStuffing,
       R"(no network table within 1 s; the device gives no filters for PIDs 0x0000, 0x0011)"},
  };
  PluginTunerDevice &device = open();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    writeStreams(c.streams);
    IdentifySession session;
    session.start(device, secondsNow(), 1.0);
    runToEnd(session);
    EXPECT_EQ(session.state(), IdentifySession::State::Finished);
    EXPECT_FALSE(session.positionKnown());
    EXPECT_EQ(session.filtersRunning(), 0);
    EXPECT_TRUE(std::regex_match(session.reason(), std::regex(c.reason))) << session.reason();
  }
}

TEST_F(IdentifySessionTest, ANewStartDropsTheFormerRunsFilters) {
  writeStreams(ts_streams::filterStreams(ts_streams::Transponder{}));
  IdentifySession first, second;
  PluginTunerDevice &device = open();
  first.start(device, 0);
  first.start(device, 0); // the next tune: the same three slots again
  EXPECT_EQ(first.filtersRunning(), 3);
  second.start(device, 0);
  EXPECT_EQ(second.filtersRunning(), 2) << "five slots: three and two";
  first.stop();
  second.stop();
  EXPECT_EQ(first.state(), IdentifySession::State::Idle);
}

} // namespace
