#pragma once
// Which way to turn the converter for a rotation value.
//
// The rotation is the angle between the local horizontal and the
// geostationary arc where it passes the satellite. A positive value (for a
// northern site, a satellite east of the meridian) means the arc rises
// towards the right as seen from behind the dish, facing the satellite: the
// converter's horizontal turns with it, counter-clockwise as seen from there.
// A negative value turns it clockwise; zero leaves it level.

#include <string_view>

namespace korvane {

enum class SkewSense { None, Clockwise, CounterClockwise };

SkewSense skewSense(double rotation);
// "clockwise", "counter-clockwise" or "none".
std::string_view skewSenseText(SkewSense sense);

} // namespace korvane
