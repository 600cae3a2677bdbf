// The identification after a tune, through the simulated device: filters on
// the three table PIDs replaying generated streams from Device/Filter_<PID>.dat
// on the device's own threads, the end of the run when the tables are whole,
// the filters deleted then, and the end after 12 s without tables.

#include "common/program_folder.h"
#include "program_copy.h"
#include "ts_streams.h"
#include "tuner/device_plugin.h"
#include "tuner/identify_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
  EXPECT_NE(session.reason().find("no filter"), std::string::npos) << session.reason();
}

// Packets of the three PIDs that hold no table (only stuffing): the run waits
// 12 s on its clock, then says there is no network information.
TEST_F(IdentifySessionTest, WithoutTablesTheRunEndsAfterTwelveSeconds) {
  std::map<uint16_t, ts_streams::Bytes> streams;
  for (const uint16_t pid : IdentifySession::kPids)
    for (uint8_t cc = 0; cc < 4; ++cc) {
      ts_streams::Bytes packet = {0x47, static_cast<uint8_t>(pid >> 8), static_cast<uint8_t>(pid),
                                  static_cast<uint8_t>(0x10 | cc)};
      packet.resize(188, 0xFF);
      streams[pid].insert(streams[pid].end(), packet.begin(), packet.end());
    }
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
  EXPECT_EQ(session.reason(), "no network information on this transponder");
  EXPECT_EQ(session.filtersRunning(), 0);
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
