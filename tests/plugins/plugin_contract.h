#pragma once
// The plug-in contract of device_api.h, proven on every plug-in: the same
// tests over Test, Tornel1, Tornel2, Tornel3 (each over its stand-in card
// layer) and LinuxDVB (its test build, over a fake kernel), each loaded with
// the real loader from a copy of the program folder.

#include "bounded_wait.h"
#include "common/program_folder.h"
#include "device_access.h"
#include "fake_dvb.h"
#include "linuxdvb_test_build.h"
#include "program_copy.h"
#include "tuner/device_plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <string>
#include <thread>

namespace korvane::test {

struct ContractCase {
  const char *plugin;
  int32_t firstHandle; // handles run from here, FilterCount of them
  int filterCount;
  const char *deviceName;
  uint8_t frontendType; // once open
  bool reportsLock;     // a tuned card on a good signal reports lock (the simulated device never does)
  bool givesOpenError;  // exports DVBGetOpenError
  bool givesDetails;    // exports DVBGetSignalDetails
};

inline void PrintTo(const ContractCase &c, std::ostream *out) { *out << c.plugin; }

// The five plug-ins, as their own documentation gives their ranges and names:
// the stand-in cards default to one locked satellite card, and the fake kernel
// is set locked below.
inline const ContractCase kContractCases[] = {
    {"Test", 100, 5, "Test Device DLL", 0, false, true, false},
    {"Tornel1", 1, 8, "SkyStar-1", 1, true, false, false},
    {"Tornel2", 1, 39, "SkyStar-2", 1, true, false, false},
    {"Tornel3", 1, 15, "SkyStar-3", 1, true, false, false},
    {"LinuxDVB", 1, 16, "Fake DVB-S/S2 Frontend", 1, true, true, true},
};

inline std::string contractCaseName(const ::testing::TestParamInfo<ContractCase> &info) { return info.param.plugin; }

// The PIDs the tests filter: every device has data for both.
constexpr uint16_t kPidA = 18, kPidB = 19;

// Ten transport-stream packets of `pid` (payload only), the first payload
// starting with an MPEG audio frame header at 448 kbit/s, so the simulated
// device replays a block every 66 ms; the cards hand it on in packets or
// blocks of 188 bytes.
inline std::string replayData(uint16_t pid) {
  std::string data;
  for (int i = 0; i < 10; ++i) {
    std::string packet(188, static_cast<char>(pid));
    packet[0] = 0x47;
    packet[1] = static_cast<char>(pid >> 8);
    packet[2] = static_cast<char>(pid & 0xFF);
    packet[3] = 0x10;
    data += packet;
  }
  data.replace(4, 4, std::string{'\xFF', '\xFF', '\xE0', '\x00'});
  return data;
}

class PluginContract : public ::testing::TestWithParam<ContractCase> {
protected:
  void SetUp() override {
    startDir_ = currentDirectory();
    const ContractCase &c = GetParam();
    for (uint16_t pid : {kPidA, kPidB})
      writeFile(program_.device() / ("Filter_" + std::to_string(pid) + ".dat"), replayData(pid));
    // The cards deliver every millisecond.
    writeFile(program_.device() / "ttdvbacc.cfg", "block = 188\ninterval = 1\n");
    writeFile(program_.device() / "ttlcdacc.cfg", "block = 188\ninterval = 1\n");
    writeFile(program_.device() / "card_adapter.cfg", "interval = 1\n");
    const bool linuxDvb = std::string(c.plugin) == "LinuxDVB";
    if (linuxDvb)
      useLinuxDvbTestBuild(program_);
    ASSERT_TRUE(loadDevicePlugin(plugin_, program_.folder(), c.plugin));
    if (linuxDvb) {
      ASSERT_NO_FATAL_FAILURE(useFakeKernel());
    }
  }

  void TearDown() override {
    if (plugin_.loaded()) {
      if (opened_ && !closed_)
        plugin_.DVBClose();
      stopFeeding();
      if (setAccess_ != nullptr)
        setAccess_(nullptr);
      unloadDevicePlugin(plugin_);
    }
    stopFeeding();
    setCurrentDirectory(startDir_);
  }

  void open() {
    ASSERT_NE(plugin_.DVBOpen(0), 0);
    opened_ = true;
  }
  void close() {
    plugin_.DVBClose();
    closed_ = true;
  }
  int32_t add(uint16_t pid, TFilterCallback callback) {
    return plugin_.DVBAddFilter(pid, callback, 0, nullptr, nullptr, 0);
  }
  bool inRange(int32_t handle) const {
    return handle >= GetParam().firstHandle && handle < GetParam().firstHandle + GetParam().filterCount;
  }

  std::string startDir_;
  FakeDvb fake_; // the kernel of LinuxDVB; outlives the plug-in
  ProgramCopy program_;
  DevicePlugin plugin_;
  bool opened_ = false, closed_ = false;

private:
  // LinuxDVB's device calls go to the fake, whose frontend is locked and
  // whose demux passes a packet to every filter each millisecond.
  void useFakeKernel() {
    setAccess_ =
        reinterpret_cast<TLinuxDVBSetDeviceAccessForTests>(dlsym(plugin_.Module, "LinuxDVBSetDeviceAccessForTests"));
    ASSERT_NE(setAccess_, nullptr);
    setAccess_(&fake_.access());
    fake_.status = FE_HAS_SIGNAL | FE_HAS_CARRIER | FE_HAS_VITERBI | FE_HAS_SYNC | FE_HAS_LOCK;
    feeding_ = true;
    feeder_ = std::thread([this] {
      const std::string packet = replayData(kPidA).substr(0, 188);
      while (feeding_) {
        fake_.feedEvery(packet);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  void stopFeeding() {
    feeding_ = false;
    if (feeder_.joinable())
      feeder_.join();
  }

  TLinuxDVBSetDeviceAccessForTests setAccess_ = nullptr;
  std::atomic<bool> feeding_{false};
  std::thread feeder_;
};

} // namespace korvane::test
