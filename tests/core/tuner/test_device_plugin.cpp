// Loading and binding of device plug-ins, through the real loader and small
// fixture plug-ins built by the test suite.

#include "common/program_folder.h"
#include "program_copy.h"
#include "tuner/device_identity.h"
#include "tuner/device_plugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace korvane;
using korvane::test::ProgramCopy;

namespace {

class LoaderTest : public ::testing::Test {
protected:
  void SetUp() override { startDir_ = currentDirectory(); }
  void TearDown() override { setCurrentDirectory(startDir_); }

  void install(const std::string &fixture, const std::string &as) {
    fs::copy_file(test::fixturePlugin(fixture), program_.device() / pluginFileName(as),
                  fs::copy_options::overwrite_existing);
  }

  std::string startDir_;
  ProgramCopy program_;
};

TEST_F(LoaderTest, BindsAllEightAndLeavesTheProgramFolderCurrent) {
  install("Recording", "Rec");
  // Started from somewhere else entirely.
  test::TempFolder elsewhere;
  ASSERT_TRUE(setCurrentDirectory(elsewhere.folder()));

  DevicePlugin plugin;
  ASSERT_TRUE(loadDevicePlugin(plugin, program_.folder(), "Rec"));
  EXPECT_NE(plugin.Module, nullptr);
  for (void *entry : {(void *)plugin.DVBOpen, (void *)plugin.DVBClose, (void *)plugin.DVBGetInfo,
                      (void *)plugin.DVBSendDiSEqC, (void *)plugin.DVBSetTuner, (void *)plugin.DVBAddFilter,
                      (void *)plugin.DVBDelFilter, (void *)plugin.DVBGetTunerStatus})
    EXPECT_NE(entry, nullptr);
  EXPECT_EQ(fs::path(currentDirectory()), fs::path(program_.folder()));
  // The plug-in's own start-up code ran with the Device folder current.
  EXPECT_EQ(fs::path(test::readFile(program_.device() / "load_cwd.txt")), program_.device());
  EXPECT_EQ(plugin.DVBOpen(0), 1);
  unloadDevicePlugin(plugin);
  EXPECT_FALSE(plugin.loaded());
}

TEST_F(LoaderTest, RefusesAndUnloadsAPluginWithSevenExports) {
  install("SevenExports", "Seven");
  DevicePlugin plugin;
  const Status loaded = loadDevicePlugin(plugin, program_.folder(), "Seven");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(plugin.Module, nullptr);
  EXPECT_EQ(plugin.DVBOpen, nullptr);
  EXPECT_NE(test::readFile(program_.path() / "calls.log").find("unload"), std::string::npos);
  EXPECT_EQ(fs::path(currentDirectory()), fs::path(program_.folder()));
  // The loader's words for the missing one, without the plug-in's path.
  EXPECT_EQ(loaded.error, "undefined symbol: DVBGetInfo (a device plug-in exports all eight DVB functions)");
}

// Why a library does not load, in the system loader's own words (glibc's
// texts): the path it was asked for is left off, the caller names it.
TEST_F(LoaderTest, SaysWhyALibraryDidNotLoad) {
  // Not a library at all: a web page saved under the plug-in's name (longer
  // than an ELF header, which glibc would otherwise call "file too short").
  test::writeFile(program_.device() / pluginFileName("Text"),
                  "<html><head><title>404 Not Found</title></head><body>Not Found</body></html>\n");
  // A card plug-in whose card library is missing from beside it.
  fs::remove(program_.device() / "libttdvbacc.so");
  // A named pipe, which the loader would wait on for ever, and a folder: no
  // file to load, in the words of the program's readers.
  ASSERT_EQ(::mkfifo((program_.device() / pluginFileName("Pipe")).c_str(), 0644), 0);
  fs::create_directory(program_.device() / pluginFileName("Folder"));
  const struct {
    const char *name;
    const char *why;
  } cases[] = {
      {"Absent", "cannot open shared object file: No such file or directory"},
      {"Text", "invalid ELF header"},
      {"Tornel1", "libttdvbacc.so: cannot open shared object file: No such file or directory"},
      {"Pipe", "it is a named pipe, not a file"},
      {"Folder", "it is a folder"},
  };
  for (const auto &c : cases) {
    DevicePlugin plugin;
    const Status loaded = loadDevicePlugin(plugin, program_.folder(), c.name);
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_EQ(loaded.error, c.why) << c.name;
  }
}

TEST_F(LoaderTest, MissingOrEmptyNameFailsWithTheProgramFolderCurrent) {
  for (const char *name : {"", "NoSuchDevice"}) {
    test::TempFolder elsewhere;
    ASSERT_TRUE(setCurrentDirectory(elsewhere.folder()));
    DevicePlugin plugin;
    EXPECT_FALSE(loadDevicePlugin(plugin, program_.folder(), name)) << name;
    EXPECT_FALSE(plugin.loaded());
    EXPECT_EQ(fs::path(currentDirectory()), fs::path(program_.folder())) << name;
  }
}

// The info record read whole but never beyond it: a name without a
// terminator ends with the record's 256 bytes, and a frontend type no device
// has is taken as not known.
TEST_F(LoaderTest, TheDeviceIdentityStaysWithinTheInfoRecord) {
  install("OverfullInfo", "Overfull");
  DevicePlugin plugin;
  ASSERT_TRUE(loadDevicePlugin(plugin, program_.folder(), "Overfull"));
  const DeviceIdentity identity = readDeviceIdentity(plugin);
  EXPECT_EQ(identity.name, std::string(256, 'N'));
  EXPECT_EQ(identity.frontend, FrontendType::Unknown);
  unloadDevicePlugin(plugin);

  ASSERT_TRUE(loadDevicePlugin(plugin, program_.folder(), "Test"));
  EXPECT_EQ(readDeviceIdentity(plugin).name, "Test Device DLL") << "asked before DVBOpen";
  unloadDevicePlugin(plugin);
}

TEST_F(LoaderTest, APluginWhoseOpenFailsStillLoads) {
  install("NoOpen", "NoOpen");
  DevicePlugin plugin;
  ASSERT_TRUE(loadDevicePlugin(plugin, program_.folder(), "NoOpen"));
  EXPECT_EQ(plugin.DVBOpen(0), 0);
  unloadDevicePlugin(plugin);
}

// The reason for a failed open: the plug-in's own words where it offers the
// optional export, general words from one that does not (an older plug-in,
// still loaded and bound as before).
TEST_F(LoaderTest, AFailedOpenIsToldInThePluginsWordsWhereItGivesThem) {
  install("NoOpen", "Says");
  install("NoOpenSilent", "Silent");
  const struct {
    const char *name;
    bool offersReason;
    const char *why;
  } cases[] = {
      {"Says", true, "the fixture card is switched off: switch it on and try again"},
      {"Silent", false, "the plug-in does not say why: is the card in place, and no other program using it?"},
  };
  for (const auto &c : cases) {
    DevicePlugin plugin;
    ASSERT_TRUE(loadDevicePlugin(plugin, program_.folder(), c.name)) << c.name;
    EXPECT_EQ(plugin.DVBGetOpenError != nullptr, c.offersReason) << c.name;
    EXPECT_EQ(plugin.DVBOpen(0), 0) << c.name;
    EXPECT_EQ(deviceOpenFailureReason(plugin), c.why) << c.name;
    unloadDevicePlugin(plugin);
  }
}

// The export's text goes out as snprintf writes: cut to the buffer with its
// terminator, the whole length returned, nothing written into no buffer.
TEST(OpenErrorText, IsCutToTheBufferAndCountedWhole) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(KvCopyOpenError("no adapter", buffer, 5), 10);
  EXPECT_STREQ(buffer, "no a");
  EXPECT_EQ(buffer[5], 'x');
  EXPECT_EQ(KvCopyOpenError("no adapter", nullptr, 0), 10);
  EXPECT_EQ(KvCopyOpenError("no adapter", buffer, 0), 10);
  EXPECT_EQ(buffer[0], 'n'); // untouched
  EXPECT_EQ(KvCopyOpenError(nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(PluginFileName, IsTheNameWithTheLibrarySuffix) {
  EXPECT_EQ(pluginFileName("Test"), "Test.so");
  EXPECT_EQ(pluginFileName(""), ".so");
}

} // namespace
