/*
 * Reading a field never clamps, and clamping is skipped when min equals max; the two text builders
 * combine the read and the clamp.
 */
#include "tuner/spin_field.h"

#include "tuner/integer_text.h"

#include <algorithm>

namespace korvane {

int32_t readSpinField(const std::string &text, SpinRange range) {
  if (auto v = parseInteger(text))
    return *v;
  // Text that is not an integer reads as the minimum: "abc" in kFreqDesignRange gives 0.
  return range.min;
}

int64_t clampSpinField(int64_t value, SpinRange range) {
  // An empty range such as SpinRange{0, 0} leaves every value as it is.
  if (range.min == range.max)
    return value;
  return std::clamp<int64_t>(value, range.min, range.max);
}

std::string leaveSpinField(const std::string &text, SpinRange range) {
  return std::to_string(clampSpinField(readSpinField(text, range), range));
}

std::string setSpinField(int64_t value, SpinRange range) { return std::to_string(clampSpinField(value, range)); }

} // namespace korvane
