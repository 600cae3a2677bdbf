#pragma once
// Sunrise, sunset and solar noon of one calendar day: the NOAA solar
// calculator's method on the low-accuracy solar formulas of Meeus.

#include "sun/date_time.h"

#include <optional>

namespace korvane {

// Whether the sun crosses the horizon on the day; when it does not, sunrise
// or sunset (or both) are none.
enum class SunVisibility {
  RisesAndSets,
  PolarDay,  // the sun stays above the horizon
  PolarNight // the sun stays below the horizon
};

struct SunEvents {
  // Local date-times on the system's scale (local to the zone given). They may
  // fall on the day before or after; callers keep the time of day. None when
  // the sun stays above or below -0.833 degrees all day (polar day or night).
  std::optional<double> sunrise;
  std::optional<double> sunset;
  double noon = 0;
  SunVisibility visibility = SunVisibility::RisesAndSets;
};

// Given:
//   day          the day (only the whole day counts)
//   latitudeNorth  degrees, north positive
//   longitudeEast  degrees, east positive
//   zoneHours    hours east of UTC, for the local results
// Returned:
//   sunrise, sunset (none in polar day or night, visibility saying which)
//   and solar noon, local.
// Notes:
//   Noon = 720 + 4 lon - E minutes after 0 h UT, with the equation of time E
//   taken at the noon's approximate Julian date; sunrise and sunset each take
//   two passes, the second at the first pass's time. The horizon is the
//   zenith distance 90.833 degrees (upper limb, refraction included).
// Reference: NOAA Global Monitoring Division solar calculator; J. Meeus,
//   Astronomical Algorithms, 2nd ed., ch. 7 (Julian day), ch. 25 (solar
//   coordinates, low accuracy), ch. 28 (equation of time).
SunEvents sunEventsForDay(DateTime day, long double latitudeNorth, long double longitudeEast, long double zoneHours);

} // namespace korvane
