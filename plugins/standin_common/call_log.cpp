#include "call_log.h"

#include <cstdio>

namespace korvane::standin {

void CallLog::record(const std::string &call) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({std::chrono::steady_clock::now(), call});
}

std::string CallLog::text(bool withTimes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  for (const auto &e : entries_) {
    if (withTimes) {
      // duration_cast truncates, so an entry 1234.9 ms after the clear reads "1234 ".
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.at - start_).count();
      out += std::to_string(ms) + " ";
    }
    out += e.call + "\n";
  }
  return out;
}

void CallLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  start_ = std::chrono::steady_clock::now();
}

std::string pointerText(const void *p) {
  if (p == nullptr)
    return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", p);
  return buffer;
}

std::string bytesText(const unsigned char *bytes, size_t count) {
  std::string out;
  char pair[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    if (i > 0)
      out += ' ';
    out += pair;
  }
  return out;
}

} // namespace korvane::standin
