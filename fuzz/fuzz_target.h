#pragma once
// Shared pieces of the fuzz targets. Each target is one function over a byte
// buffer. Built as a fuzzer it is LLVMFuzzerTestOneInput; built for the
// regression tests (KORVANE_FUZZ_REPLAY) it is korvane::fuzz::<name>, so one
// test binary can replay the inputs of every target.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef KORVANE_FUZZ_REPLAY
#define KORVANE_FUZZ_TARGET(name)                                                                                      \
  namespace korvane::fuzz {                                                                                            \
  int name(const uint8_t *data, size_t size);                                                                          \
  }                                                                                                                    \
  int korvane::fuzz::name(const uint8_t *data, size_t size)
#else
#define KORVANE_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
#endif

// A property of the parser that must hold for every input. A broken one is a
// finding like a crash: the fuzzer stops and keeps the input; a replay throws
// PropertyFailure, so the regression test reports it and goes on.
#ifdef KORVANE_FUZZ_REPLAY
#define FUZZ_CHECK(condition)                                                                                          \
  do {                                                                                                                 \
    if (!(condition))                                                                                                  \
      throw korvane::fuzz::PropertyFailure(std::string(__FILE__) + ":" + std::to_string(__LINE__) +                    \
                                           ": property failed: " #condition);                                          \
  } while (false)
#else
#define FUZZ_CHECK(condition)                                                                                          \
  do {                                                                                                                 \
    if (!(condition)) {                                                                                                \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);                            \
      std::abort();                                                                                                    \
    }                                                                                                                  \
  } while (false)
#endif

namespace korvane::fuzz {

struct PropertyFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline std::string asText(const uint8_t *data, size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

// The input cut into pieces at every byte in `separators` (the separators
// themselves are dropped; an input without one is a single piece).
inline std::vector<std::string> splitAt(const uint8_t *data, size_t size, std::string_view separators) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (separators.find(c) != std::string_view::npos)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

} // namespace korvane::fuzz
