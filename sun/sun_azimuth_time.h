#pragma once
// The clock time at which the sun stands at a given azimuth on one day.
//
// A minute [m, m+1) crosses the azimuth A when the sun's azimuth passes
// through A between its start and its end, in either direction, azimuths
// compared on the circle (-19.56 is 340.44, and 359 -> 1 passes through 0).
// The end of the day's last minute is 23:59:59. The answer is the start of
// the first crossing minute in which the sun is above the horizon, else of the
// first crossing minute of the day, else none.
//
// SunDay evaluates the day's 1441 sun positions once, so that one
// recalculation can search it for every satellite's azimuth; the direct form
// evaluates the same positions as it goes and gives identical results.

#include "sun/site_location.h"
#include "sun/sun_position.h"

#include <array>
#include <optional>

namespace korvane {

class SunDay {
public:
  static constexpr int kMinutes = 1440;

  // day: any date-time of the local day (only the whole day counts).
  SunDay(double day, const TSiteLocation &site, int zoneHours);

  double day() const { return day_; }
  // Position at the start of minute i (0..1439), or at 23:59:59 for i = 1440.
  const HorizontalPosition &sample(int i) const { return samples_[static_cast<std::size_t>(i)]; }

private:
  double day_;
  std::array<HorizontalPosition, kMinutes + 1> samples_;
};

// The local date-time of sample i of a day: day + i minutes, or 23:59:59.
double sunDaySampleTime(double day, int i);

// Given:
//   day      the day's sun positions (SunDay)
//   azimuth  target azimuth A, degrees from north through east (any value;
//            taken modulo 360)
// Returned:
//   the time of day (fraction of a day, a whole minute) that starts the
//   crossing minute, as described at the top; none when the sun's azimuth
//   never passes A that day (possible in the tropics).
// Notes: positions from SunPosition (low-precision solar coordinates on
//   universal time); the horizon is the geometric one (elevation 0, judged at
//   the middle of the minute as the mean of its two ends).
// Reference: O. Montenbruck, T. Pfleger, Astronomy on the Personal Computer,
//   ch. 3, for the positions; the search itself is a plain minute scan.
std::optional<double> SunAzimuthTime(const SunDay &day, double azimuth);

// The same search evaluating the sun's positions directly, minute by minute;
// identical results to the SunDay form.
std::optional<double> SunAzimuthTime(double azimuth, double day, const TSiteLocation &site, int zoneHours);

// The plain hour-then-minute search: the first hour h with az(h:00) < A <
// az(h+1:00) (23:59 for the last hour), then the first minute in it with
// az(h:m) < A < az(h:m+1) (h:59:59 for the last); a bracketing hour without
// such a minute gives (h+1):00 unless a later hour finds one. It sees only
// rising crossings away from the 360/0 seam; none when no hour brackets A.
// Where the azimuth rises through A once a day it agrees with SunAzimuthTime.
std::optional<double> SunAzimuthTimeHourScan(double azimuth, double day, const TSiteLocation &site, int zoneHours);

} // namespace korvane
