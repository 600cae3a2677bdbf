#pragma once
// The call record of one stand-in card library, read through its test-only
// exports (StandinCallLog, StandinClearCallLog). Holding the library open
// also keeps a server that is loaded and unloaded at run time (the COM
// adapter) in memory, record and all. Free of any test framework, so both the
// card tests and the window tests use it.

#include <dlfcn.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::test {

class StandinLog {
public:
  StandinLog() = default;
  StandinLog(const StandinLog &) = delete;
  StandinLog &operator=(const StandinLog &) = delete;
  ~StandinLog() { close(); }

  // Opens `library` and finds its record; false (with error() saying why)
  // when it cannot.
  [[nodiscard]] bool open(const std::filesystem::path &library) {
    close();
    handle_ = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      error_ = ::dlerror();
      return false;
    }
    log_ = reinterpret_cast<const char *(*)(int)>(::dlsym(handle_, "StandinCallLog"));
    clear_ = reinterpret_cast<void (*)()>(::dlsym(handle_, "StandinClearCallLog"));
    if (log_ == nullptr || clear_ == nullptr) {
      error_ = library.string() + " has no call record";
      close();
      return false;
    }
    return true;
  }
  void close() {
    if (handle_ != nullptr)
      ::dlclose(handle_);
    handle_ = nullptr;
    log_ = nullptr;
    clear_ = nullptr;
  }
  const std::string &error() const { return error_; }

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
  std::string error_;
};

} // namespace korvane::test
