#pragma once
// Loading a card plug-in from a copy of the program folder, with the call
// record of its stand-in card layer and the card's settings file at hand.

#include "common/program_folder.h"
#include "program_copy.h"
#include "tuner/device_plugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::test {

// The call record of one stand-in library, read through its test-only
// exports. Holding the library open also keeps a server that is loaded and
// unloaded at run time (the COM adapter) in memory, record and all.
class StandinLog {
public:
  StandinLog() = default;
  StandinLog(const StandinLog &) = delete;
  StandinLog &operator=(const StandinLog &) = delete;
  ~StandinLog() { close(); }

  void open(const std::filesystem::path &library) {
    close();
    handle_ = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << ::dlerror();
    log_ = reinterpret_cast<const char *(*)(int)>(::dlsym(handle_, "StandinCallLog"));
    clear_ = reinterpret_cast<void (*)()>(::dlsym(handle_, "StandinClearCallLog"));
    ASSERT_TRUE(log_ && clear_);
  }
  void close() {
    if (handle_ != nullptr)
      ::dlclose(handle_);
    handle_ = nullptr;
  }

  std::vector<std::string> calls() const { return lines(log_(0)); }
  // Milliseconds since the record was cleared at which `call` was first made.
  long timeOf(const std::string &call) const {
    for (const auto &line : lines(log_(1))) {
      const auto space = line.find(' ');
      if (line.substr(space + 1) == call)
        return std::stol(line.substr(0, space));
    }
    return -1;
  }
  void clear() { clear_(); }
  void *symbol(const char *name) const { return ::dlsym(handle_, name); }

  // The calls from the first one equal to `first` to the end.
  std::vector<std::string> callsFrom(const std::string &first) const {
    auto all = calls();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == first)
        return {all.begin() + static_cast<long>(i), all.end()};
    return {};
  }

private:
  static std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      out.push_back(line);
    return out;
  }

  void *handle_ = nullptr;
  const char *(*log_)(int) = nullptr;
  void (*clear_)() = nullptr;
};

// A card plug-in loaded from a fresh program copy. The settings file is
// written before loading where a test needs a particular card.
class CardPluginFixture : public ::testing::Test {
protected:
  void SetUp() override { startDir_ = currentDirectory(); }
  void TearDown() override {
    if (plugin_.loaded()) {
      plugin_.DVBClose(); // a card plug-in drops its filters, whose threads must end before the unload
      UnloadDevicePlugin(plugin_);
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
      log->open(program_.device() / file);
      logs_.push_back(log);
    }
    ASSERT_EQ(LoadDevicePlugin(plugin_, program_.folder(), plugin), 0);
  }

  std::string startDir_;
  ProgramCopy program_;
  TDevicePlugin plugin_;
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
