/*
 * Turns a rotation's sign into the way the converter turns, and names each way for display.
 */
#include "geometry/skew_sense.h"

namespace korvane {

SkewSense skewSense(double rotation) {
  if (rotation > 0)
    return SkewSense::CounterClockwise;
  if (rotation < 0)
    return SkewSense::Clockwise;
  // Zero gives None, and so does NaN, because it fails both comparisons.
  return SkewSense::None;
}

std::string_view skewSenseText(SkewSense sense) {
  switch (sense) {
  case SkewSense::Clockwise:
    return "clockwise";
  case SkewSense::CounterClockwise:
    return "counter-clockwise";
  case SkewSense::None:
    break;
  }
  return "none";
}

} // namespace korvane
