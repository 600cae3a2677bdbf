// Every device plug-in, loaded from a copy of the program folder with a filter
// running: once the loader has released it, nothing of that folder is left
// mapped in the process (the plug-in and the card layer it pulled in are
// gone, so no thread of theirs can outlive them). And a copy missing a card
// layer library refuses to load instead of finding one somewhere else.

#include "common/program_folder.h"
#include "program_copy.h"
#include "replay_packets.h"
#include "tuner/device_plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace korvane;
using namespace std::chrono_literals;

namespace {

std::atomic<int> gDeliveries{0};

int32_t KV_CALL count(const uint8_t *, int32_t, int32_t) {
  ++gDeliveries;
  return 0;
}

// The files mapped into this process that lie below `folder`.
std::set<std::string> mappedBelow(const fs::path &folder) {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> found;
  const std::string prefix = fs::canonical(folder).string() + "/";
  for (std::string line; std::getline(maps, line);) {
    const auto at = line.find('/');
    if (at != std::string::npos && line.compare(at, prefix.size(), prefix) == 0)
      found.insert(line.substr(at));
  }
  return found;
}

class PluginUnload : public ::testing::Test {
protected:
  void SetUp() override { startDir_ = currentDirectory(); }
  void TearDown() override {
    if (plugin_.loaded()) {
      plugin_.DVBClose();
      unloadDevicePlugin(plugin_);
    }
    setCurrentDirectory(startDir_);
  }

  std::string startDir_;
  test::ProgramCopy program_;
  DevicePlugin plugin_;
};

class EveryPlugin : public PluginUnload, public ::testing::WithParamInterface<const char *> {};

TEST_P(EveryPlugin, NothingOfTheProgramFolderStaysMappedAfterTheUnload) {
  test::writeFile(program_.device() / "Filter_18.dat", test::replayData());
  ASSERT_TRUE(loadDevicePlugin(plugin_, program_.folder(), GetParam()));
  ASSERT_NE(plugin_.DVBOpen(0), 0);
  gDeliveries = 0;
  ASSERT_NE(plugin_.DVBAddFilter(18, count, 0, nullptr, nullptr, 0), 0);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (gDeliveries.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  ASSERT_GT(gDeliveries.load(), 0) << "the filter's thread never delivered";
  EXPECT_FALSE(mappedBelow(program_.path()).empty()) << "the plug-in should be mapped while loaded";

  plugin_.DVBClose();
  unloadDevicePlugin(plugin_);
  EXPECT_EQ(mappedBelow(program_.path()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Plugins, EveryPlugin, ::testing::Values("Test", "Tornel1", "Tornel2", "Tornel3"),
                         [](const auto &row) { return std::string(row.param); });

struct CardLayer {
  const char *plugin;
  const char *library; // in Device
};

void PrintTo(const CardLayer &c, std::ostream *out) { *out << c.plugin << " without " << c.library; }

class MissingCardLayer : public PluginUnload, public ::testing::WithParamInterface<CardLayer> {};

TEST_P(MissingCardLayer, CopyWithoutItDoesNotLoad) {
  fs::remove(program_.device() / GetParam().library);
  EXPECT_FALSE(loadDevicePlugin(plugin_, program_.folder(), GetParam().plugin))
      << "the card layer was found outside the program folder";
  EXPECT_EQ(mappedBelow(program_.path()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cards, MissingCardLayer,
                         ::testing::Values(CardLayer{"Tornel1", "libttdvbacc.so"}, CardLayer{"Tornel2", "libkvcom.so"},
                                           CardLayer{"Tornel3", "libttlcdacc.so"}),
                         [](const auto &row) { return std::string(row.param.plugin); });

} // namespace
