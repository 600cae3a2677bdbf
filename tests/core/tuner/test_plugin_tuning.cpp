// Tuning and scanning through real plug-ins: the fixture plug-in that logs
// its calls with time stamps, and the simulated device.

#include "common/program_folder.h"
#include "program_copy.h"
#include "tuner/device_plugin.h"
#include "tuner/lnb.h"
#include "tuner/scan.h"
#include "tuner/transponder_file.h"
#include "tuner/tuner_device.h"

#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace korvane;

namespace {

// Loading a plug-in changes the current directory, so each test puts back the directory it started
// in. Each test also unloads whatever plug-in it bound.
class PluginTuning : public ::testing::Test {
protected:
  void SetUp() override { startDir_ = currentDirectory(); }
  void TearDown() override {
    unloadDevicePlugin(plugin_);
    setCurrentDirectory(startDir_);
  }

  std::string startDir_;
  test::ProgramCopy program_;
  DevicePlugin plugin_;
};

// A scan view with no window. It counts refused tunes and keeps the last level and quality it was
// shown.
class NoWindow : public ScanView {
public:
  Status checkpoint() override { return Status::ok(); }
  void setSignalTimer(bool) override {}
  void setTuneButtonEnabled(bool) override {}
  void showTuneRefused(size_t) override { ++refused; }
  void showStatus(size_t, int level, int quality) override { gauges = {level, quality}; }
  int refused = 0;
  std::pair<int, int> gauges{0, 0};
};

TEST_F(PluginTuning, DiSEqCRepeatsAreSixtyMillisecondsApartAndTheTuneComesAfter) {
  fs::copy_file(test::fixturePlugin("Recording"), program_.device() / pluginFileName("Rec"));
  ASSERT_TRUE(loadDevicePlugin(plugin_, program_.folder(), "Rec"));
  PluginTunerDevice device(plugin_);
  TuneSettings s;
  s.diseqc = DiSEqCMode::Version10;
  s.lnbPort = 4;
  ASSERT_TRUE(tuneDevice(s, device).ok());

  // The fixture plug-in's log holds pairs of a call name and a millisecond time stamp. Only
  // "diseqc" and "tune" lines are collected here.
  std::vector<long long> diseqc, tune;
  std::istringstream log(test::readFile(program_.path() / "calls.log"));
  std::string what;
  long long ms = 0;
  while (log >> what >> ms) {
    if (what == "diseqc")
      diseqc.push_back(ms);
    else if (what == "tune")
      tune.push_back(ms);
  }
  // With DiSEqC 1.0 on port 4, the test expects four sends, each at least 60 ms after the one
  // before it. The single tune must come at least 80 ms after the last send.
  ASSERT_EQ(diseqc.size(), 4u);
  ASSERT_EQ(tune.size(), 1u);
  for (size_t i = 1; i < diseqc.size(); ++i)
    EXPECT_GE(diseqc[i] - diseqc[i - 1], 60) << i;
  EXPECT_GE(tune[0] - diseqc.back(), 60 + 20);
}

// The simulated device reports full level and quality for every row. This includes the 3840 MHz
// row, which lies outside the Ku range, and the scan still refuses no tune.
TEST_F(PluginTuning, AScanWithTheSimulatedDeviceMeasuresEveryRowAtFull) {
  ASSERT_TRUE(loadDevicePlugin(plugin_, program_.folder(), "Test"));
  ASSERT_NE(plugin_.DVBOpen(0), 0);
  PluginTunerDevice device(plugin_);
  std::vector<Transponder> rows = {transponderFromLine("11727,V,27500,34"), transponderFromLine("12188,H,27500,78"),
                                   transponderFromLine("3840,L,22000,auto")};
  TuneSettings ku;
  ku.freqRange = fieldsForChosenLnbType("Ku-Band", LNBFields{}).freqRange;
  TuneRequest s = *tuneRequest(ku);
  NoWindow view;
  ScanControl control;
  EXPECT_EQ(runScan(rows, s, device, view, control).outcome, ScanOutcome::Completed);
  for (const Transponder &t : rows) {
    EXPECT_EQ(t.level, 100);
    EXPECT_EQ(t.quality, 100);
  }
  EXPECT_EQ(view.gauges, (std::pair<int, int>{100, 100}));
  EXPECT_EQ(view.refused, 0);
  plugin_.DVBClose();
}

} // namespace
