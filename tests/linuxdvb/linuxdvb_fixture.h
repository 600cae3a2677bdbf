#pragma once
// The LinuxDVB plug-in's test build, loaded with the real loader from a copy
// of the program folder, with its device access turned to a FakeDvb.

#include "common/program_folder.h"
#include "device_signal_details.h"
#include "fake_dvb.h"
#include "linuxdvb_test_build.h"
#include "program_copy.h"
#include "tuner/device_plugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace korvane::test {

class LinuxDvbTest : public ::testing::Test {
protected:
  void SetUp() override {
    startDir_ = currentDirectory();
    useLinuxDvbTestBuild(program_);
    ASSERT_TRUE(loadDevicePlugin(plugin_, program_.folder(), "LinuxDVB"));
    setAccess_ =
        reinterpret_cast<TLinuxDVBSetDeviceAccessForTests>(dlsym(plugin_.Module, "LinuxDVBSetDeviceAccessForTests"));
    details_ = reinterpret_cast<TDVBGetSignalDetails>(dlsym(plugin_.Module, "DVBGetSignalDetails"));
    ASSERT_NE(setAccess_, nullptr);
    ASSERT_NE(details_, nullptr);
    setAccess_(&fake_.access());
  }
  void TearDown() override {
    if (plugin_.loaded()) {
      plugin_.DVBClose();
      setAccess_(nullptr);
      unloadDevicePlugin(plugin_);
    }
    setCurrentDirectory(startDir_);
  }

  // Opens adapter 0 and forgets what opening did.
  void open() {
    ASSERT_EQ(plugin_.DVBOpen(0), 1);
    fake_.takeEvents();
  }

  static TTunerParams params(uint32_t frequencyKhz, uint32_t lofKhz, int32_t tone, uint8_t volts,
                             uint32_t symbolRate = 27500000) {
    TTunerParams p{};
    p.Frequency = frequencyKhz;
    p.Mode = 2;
    p.SymbolRate = symbolRate;
    p.LOF = lofKhz;
    p.Tone22k = tone;
    p.Voltage = volts;
    return p;
  }

  FakeDvb fake_;
  std::string startDir_;
  ProgramCopy program_;
  DevicePlugin plugin_;
  TLinuxDVBSetDeviceAccessForTests setAccess_ = nullptr;
  TDVBGetSignalDetails details_ = nullptr;
};

} // namespace korvane::test
