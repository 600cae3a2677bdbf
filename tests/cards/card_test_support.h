#pragma once
// Loading a card plug-in from a copy of the program folder, with the call
// record of its stand-in card layer and the card's settings file at hand.

#include "common/program_folder.h"
#include "program_copy.h"
#include "standin_log.h"
#include "tuner/device_plugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace korvane::test {

// A card plug-in loaded from a fresh program copy. The settings file is
// written before loading where a test needs a particular card.
class CardPluginFixture : public ::testing::Test {
protected:
  void SetUp() override { startDir_ = currentDirectory(); }
  void TearDown() override {
    if (plugin_.loaded()) {
      plugin_.DVBClose(); // a card plug-in drops its filters, whose threads must end before the unload
      unloadDevicePlugin(plugin_);
    }
    for (auto *log : logs_)
      log->close();
    setCurrentDirectory(startDir_);
  }

  void settings(const std::string &file, const std::string &text) { writeFile(program_.device() / file, text); }

  // Loads `plugin` and opens the record of each of `libraries` (files in the
  // Device folder).
  void load(const std::string &plugin, std::initializer_list<std::pair<StandinLog *, const char *>> libraries) {
    for (const auto &[log, file] : libraries) {
      ASSERT_TRUE(log->open(program_.device() / file)) << log->error();
      logs_.push_back(log);
    }
    ASSERT_TRUE(loadDevicePlugin(plugin_, program_.folder(), plugin));
  }

  std::string startDir_;
  ProgramCopy program_;
  DevicePlugin plugin_;
  std::vector<StandinLog *> logs_;
};

// A pointer as the stand-ins record it.
inline std::string standinPointer(const void *p) {
  if (p == nullptr)
    return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

inline TTunerParams tuning(uint32_t frequency, uint32_t symbolRate, uint32_t lof, int32_t tone, uint8_t voltage,
                           uint8_t fec = 0) {
  TTunerParams p{};
  p.Frequency = frequency;
  p.Mode = 2;
  p.SymbolRate = symbolRate;
  p.LOF = lof;
  p.Tone22k = tone;
  p.Voltage = voltage;
  p.FEC = fec;
  return p;
}

} // namespace korvane::test
