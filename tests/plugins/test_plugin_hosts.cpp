// Every plug-in in a process of its own, hosted by a bare C program
// (plugin_host.c) through each way a host may end: after unloading it, with
// it still loaded after DVBGetInfo or after DVBClose, with the device open
// and a filter delivering, and by exit() while open. Whatever the plug-in and
// its card layer leave to the end of the process must end cleanly: the host
// exits with 0, under the sanitizers too. LinuxDVB runs as shipped, over the
// fake adapter preloaded into the host (fake_dvb_preload.cpp).

#include "bounded_wait.h"
#include "program_copy.h"
#include "replay_packets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace korvane::test;

namespace {

struct HostCase {
  std::string plugin;
  std::string sequence; // as plugin_host.c names them
};

void PrintTo(const HostCase &c, std::ostream *out) { *out << c.plugin << " " << c.sequence; }

// Each plug-in with each sequence.
std::vector<HostCase> hostCases() {
  std::vector<HostCase> cases;
  for (const char *plugin : {"Test", "Tornel1", "Tornel2", "Tornel3", "LinuxDVB"})
    for (const char *sequence :
         {"use-and-unload", "return-after-info", "return-after-close", "return-while-open", "exit-while-open"})
      cases.push_back({plugin, sequence});
  return cases;
}

// `name`'s value in this process's environment, or empty.
std::string environmentValue(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "";
}

class PluginHost : public ::testing::TestWithParam<HostCase> {
protected:
  // Runs the host on `plugin` with `sequence` in the program copy; how it ended.
  ChildEnd host(const std::string &plugin, const std::string &sequence) {
    std::vector<std::string> environment;
    for (char **entry = environ; *entry != nullptr; ++entry)
      environment.emplace_back(*entry);
    if (plugin == "LinuxDVB") {
      // A sanitized host wants its run-time first among the loaded libraries.
      std::erase_if(environment, [](const std::string &e) { return e.starts_with("ASAN_OPTIONS="); });
      environment.push_back("ASAN_OPTIONS=" + environmentValue("ASAN_OPTIONS") + ":verify_asan_link_order=0");
      environment.push_back("LD_PRELOAD=" + fixturePlugin("fake_dvb_preload").string());
      environment.push_back("KORVANE_FAKE_DVB=0x1f,-45000,11000"); // locked
      environment.push_back("KORVANE_FAKE_DVB_TS=" + program_.device().string());
    }
    const std::vector<std::string> args = {KORVANE_PLUGIN_HOST, program_.path().string(), plugin, sequence};

    std::vector<char *> argv, envp;
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &e : environment)
      envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    int output[2];
    if (::pipe(output) != 0)
      return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
      ::close(output[0]);
      return {};
    }
    return finishChild(pid, output[0], std::chrono::seconds(60));
  }

  ProgramCopy program_;
};

TEST_P(PluginHost, EndsCleanly) {
  const HostCase &c = GetParam();
  writeFile(program_.device() / "Filter_18.dat", korvane::test::replayData());
  // The cards deliver every millisecond.
  writeFile(program_.device() / "ttdvbacc.cfg", "block = 188\ninterval = 1\n");
  writeFile(program_.device() / "ttlcdacc.cfg", "block = 188\ninterval = 1\n");
  writeFile(program_.device() / "card_adapter.cfg", "interval = 1\n");
  const ChildEnd end = host(c.plugin, c.sequence);
  EXPECT_EQ(end.hang, "");
  EXPECT_EQ(end.status, 0) << end.output;
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginHost, ::testing::ValuesIn(hostCases()), [](const auto &row) {
  std::string name = row.param.plugin + "_" + row.param.sequence;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

} // namespace
