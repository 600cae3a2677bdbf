#pragma once
// The record of the calls a stand-in card received, one line per call with
// its arguments ("SetChannel(11000000,2,...)"), for tests to read back.
// Calls may arrive from several threads.

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::standin {

class CallLog {
public:
  void record(const std::string &call);
  // All lines, each ended by '\n'; with `withTimes` each line starts with the
  // milliseconds since the log was last cleared and a space.
  std::string text(bool withTimes) const;
  void clear();

private:
  struct Entry {
    std::chrono::steady_clock::time_point at;
    std::string call;
  };
  mutable std::mutex mutex_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<Entry> entries_;
};

// Formats a pointer argument: "null" or its address in hexadecimal.
std::string pointerText(const void *p);
// Formats bytes as upper-case hexadecimal pairs separated by spaces.
std::string bytesText(const unsigned char *bytes, size_t count);

} // namespace korvane::standin

// Defines the two test-only exports of a stand-in library over its log:
// StandinCallLog(withTimes) returns the log text (valid until the next call),
// StandinClearCallLog() empties it.
#define KV_STANDIN_LOG_EXPORTS(log)                                                                                    \
  extern "C" __attribute__((visibility("default"))) const char *StandinCallLog(int withTimes) {                        \
    static std::string copy;                                                                                           \
    copy = (log).text(withTimes != 0);                                                                                 \
    return copy.c_str();                                                                                               \
  }                                                                                                                    \
  extern "C" __attribute__((visibility("default"))) void StandinClearCallLog(void) { (log).clear(); }
