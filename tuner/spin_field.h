#pragma once
// The integer spin fields of the Tuner tab (frequency and symbol rate): how
// their value is read from the text and how a value is put into their range.

#include <cstdint>
#include <string>

namespace korvane {

struct SpinRange {
  int32_t min = 0;
  int32_t max = 0;
  bool operator==(const SpinRange &) const = default;
};

// The design ranges of the two fields.
constexpr SpinRange kFreqDesignRange{0, 15000000};
constexpr SpinRange kSymbolRateRange{0, 100000};

// The value of a spin field: the integer in its text, or the field's current
// minimum when the text is not an integer. Reading never clamps.
int32_t readSpinField(const std::string &text, SpinRange range);

// A value put into the field (set from code, or the field being left): clamped
// into [min, max], except when min and max are equal (then left as it is).
int64_t clampSpinField(int64_t value, SpinRange range);

// The text the field shows after the user leaves it: its value, clamped.
std::string leaveSpinField(const std::string &text, SpinRange range);

// The text the field shows after its value was set from code.
std::string setSpinField(int64_t value, SpinRange range);

} // namespace korvane
