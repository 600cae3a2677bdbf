#include "signal_scale.h"

#include <algorithm>
#include <cmath>

namespace korvane::linuxdvb {

namespace {

// value's place on the line from `low` (0) to `high` (100), clamped, rounded
// to nearest with halves to even (the default rounding of nearbyint).
uint8_t percentBetween(double value, double low, double high) {
  const double percent = std::clamp((value - low) * 100.0 / (high - low), 0.0, 100.0);
  return static_cast<uint8_t>(std::nearbyint(percent));
}

} // namespace

uint8_t levelFromMilliDbm(int64_t milliDbm) {
  return percentBetween(static_cast<double>(milliDbm), -90000.0, -20000.0);
}

uint8_t qualityFromMilliDb(int64_t milliDb) { return percentBetween(static_cast<double>(milliDb), 0.0, 15000.0); }

uint8_t percentFromRelative(uint64_t value) {
  return percentBetween(static_cast<double>(std::min<uint64_t>(value, 65535)), 0.0, 65535.0);
}

uint8_t qualityFromOlderSnr(uint16_t value) {
  return value <= kOlderSnrTenthsMax ? qualityFromMilliDb(int64_t{value} * 100) : percentFromRelative(value);
}

} // namespace korvane::linuxdvb
