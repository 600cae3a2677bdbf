#pragma once
// Which clock times of one day have the sun up. The sun table of the report
// and the catalogue's mark on the sun-time cell both follow this one rule.

#include "sun/sun_events.h"

#include <optional>

namespace korvane {

// The daylight of the day a recalculation was for: whether the sun rises and
// sets, and its sunrise and sunset on the local clock when it does (local
// date-times or times of day: only the time of day counts).
struct Daylight {
  SunVisibility visibility = SunVisibility::RisesAndSets;
  std::optional<double> sunrise;
  std::optional<double> sunset;
};

// True when the sun is up at a local clock time (only its time of day counts).
// With both sunrise and sunset the time lies strictly between them; where the
// local sunset comes before the local sunrise (a zone far from the site's
// longitude) the daylight runs from sunrise past midnight to sunset. Without
// a sunrise the sun is up from midnight to the sunset, without a sunset from
// the sunrise to midnight; with neither, all day in polar day and never
// otherwise. Times are compared in whole milliseconds of the clock, so a time
// read back from its text equals the sunrise or sunset it was written from.
bool inDaylight(double clockTime, const Daylight &daylight);

} // namespace korvane
