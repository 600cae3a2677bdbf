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
// The direct form evaluates the sun's position (SunPosition) at the two ends
// of every minute. SunDay answers the same question for many azimuths of one
// day, as one recalculation asks it for every satellite, with identical
// results at a fraction of the cost.

#include "sun/date_time.h"
#include "sun/site_location.h"
#include "sun/sun_position.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// Whether the sun passes through an azimuth between two positions, and if so
// whether it is above the horizon then (judged at the middle, as the mean of
// the two elevations).
enum class AzimuthCrossing { None, BelowHorizon, AboveHorizon };

// The crossing rule for one pair of positions: the signed offsets from the
// azimuth (on the circle, taken modulo 360) change sign between start and end
// (the start may lie on it) along the short way round, not through the
// opposite azimuth.
AzimuthCrossing azimuthCrossing(const HorizontalPosition &start, const HorizontalPosition &end, double azimuth);

// The local date-time of sample i of a day: day + i minutes, or 23:59:59 for
// i = 1440.
double sunDaySampleTime(double day, int i);

// One day of the sun at one site, prepared for the search.
//
// The day's 1441 positions are first estimated in double precision
// (SunDayEstimator) and indexed by azimuth, so that the search for an
// azimuth looks only at the few minutes whose ends lie about it. A decision
// that the estimate's error could turn (an end within a hair of the azimuth,
// a mean elevation within a hair of the horizon, the sun close to the zenith
// or the nadir, where its azimuth is ill-conditioned) is taken on the exact
// positions of SunPosition instead, evaluated on first use and kept. Every
// answer is therefore the direct form's.
//
// Not for concurrent use: the search fills the cache of exact positions.
class SunDay {
public:
  static constexpr int kMinutes = 1440;

  // day: any date-time of the local day (only the whole day counts).
  SunDay(DateTime day, const SiteLocation &site, double zoneHours);

  DateTime day() const { return DateTime::fromDays(day_); }

  // The search for an azimuth; see SunAzimuthTime.
  std::optional<double> azimuthTime(double azimuth) const;

private:
  const HorizontalPosition &exact(int i) const;
  AzimuthCrossing exactCrossing(int minute, long double azimuth) const;
  AzimuthCrossing crossing(int minute, long double azimuth) const;

  double day_;
  SiteLocation site_;
  double zone_;
  std::vector<SunTrackPoint> estimates_; // samples 0..1440
  std::vector<bool> trusted_;            // the estimate's azimuth is good to the guard
  // Minutes by the whole degrees of azimuth they may cross: those of degree
  // b are minutes_[first_[b]] .. minutes_[first_[b + 1] - 1], in day order.
  std::vector<std::uint32_t> first_;
  std::vector<std::uint16_t> minutes_;
  // Minutes that may cross any azimuth: an untrusted end, or a long arc.
  std::vector<std::uint16_t> anyAzimuth_;
  mutable std::vector<std::optional<HorizontalPosition>> exact_;
};

// Given:
//   day      the day's sun (SunDay)
//   azimuth  target azimuth A, degrees from north through east (any value;
//            taken modulo 360)
// Returned:
//   the time of day (fraction of a day, a whole minute) that starts the
//   crossing minute, as described at the top; none when the sun's azimuth
//   never passes A that day (possible in the tropics).
// Notes: positions from sunPosition (low-precision solar coordinates on
//   universal time); the horizon is the geometric one (elevation 0, judged at
//   the middle of the minute as the mean of its two ends).
// Reference: O. Montenbruck, T. Pfleger, Astronomy on the Personal Computer,
//   ch. 3, for the positions; the search itself is a plain minute scan.
std::optional<double> sunAzimuthTime(const SunDay &day, double azimuth);

// The same search evaluating the sun's positions directly, minute by minute.
std::optional<double> sunAzimuthTime(double azimuth, DateTime day, const SiteLocation &site, double zoneHours);

// The plain hour-then-minute search: the first hour h with az(h:00) < A <
// az(h+1:00) (23:59 for the last hour), then the first minute in it with
// az(h:m) < A < az(h:m+1) (h:59:59 for the last); a bracketing hour without
// such a minute gives (h+1):00 unless a later hour finds one. It sees only
// rising crossings away from the 360/0 seam; none when no hour brackets A.
// Where the azimuth rises through A once a day it agrees with SunAzimuthTime.
std::optional<double> sunAzimuthTimeHourScan(double azimuth, DateTime day, const SiteLocation &site, double zoneHours);

} // namespace korvane
