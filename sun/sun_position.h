#pragma once
// The sun's position for the site at a local date-time: low-precision solar
// coordinates, local mean sidereal time and the equatorial-to-horizontal
// transformation. Plain functions of their arguments.

#include "sun/site_location.h"

#include <array>
#include <span>

namespace korvane {

struct EquatorialPosition {
  long double rightAscensionHours = 0; // 0 <= alpha < 24
  long double declinationDegrees = 0;
};

struct HorizontalPosition {
  long double azimuthDegrees = 0;   // from north through east, 0 <= Az < 360
  long double elevationDegrees = 0; // geometric, no refraction
};

// Given: T, Julian centuries since J2000.0 on universal time.
// Returned: the sun's right ascension (hours) and declination (degrees),
//   mean equinox of date, accurate to about 1 arc minute.
// Reference: O. Montenbruck, T. Pfleger, Astronomy on the Personal Computer,
//   ch. 3 (MiniSun).
EquatorialPosition sunEquatorial(long double t);

// Given: mjd, modified Julian date on universal time; longitudeEast, degrees,
//   east positive.
// Returned: local mean sidereal time in hours, [0, 24).
// Notes: GMST from the IAU 1982 expression in the UT1 of the date's 0 h.
// Reference: Montenbruck and Pfleger, ch. 3 (LMST).
long double localMeanSiderealTime(long double mjd, long double longitudeEast);

// Given: x, local date-time on the system's scale; the sun's declination
//   (degrees) and right ascension (hours); the site; the zone in hours east
//   of UTC (x - zone/24 is universal time).
// Returned: azimuth (degrees from north through east, [0, 360)) and
//   geometric elevation (degrees).
// Reference: Montenbruck and Pfleger, ch. 2 (equatorial to horizontal).
HorizontalPosition sunHorizontal(double x, long double declinationDegrees, long double rightAscensionHours,
                                 const SiteLocation &site, double zoneHours);

// Given: x, local date-time; the site; the zone in hours east of UTC.
// Returned: the sun's azimuth and elevation at x.
// Notes: the solar coordinates are taken at the universal time of x,
//   JD = 2415018.5 + x - zone/24, like the sidereal time.
HorizontalPosition sunPosition(double x, const SiteLocation &site, double zoneHours);

// The azimuth of SunPosition, degrees.
double sunAzimuth(double x, const SiteLocation &site, double zoneHours);

// SunPosition's formulas in double precision, for screening many moments of
// one site cheaply before the few that matter are evaluated exactly.
struct SunEstimate {
  double azimuthDegrees = 0;   // [0, 360]
  double elevationDegrees = 0; // geometric
};

// Wherever the sun is more than a degree from the zenith and the nadir, it
// differs from SunPosition by less than kSunEstimateError degrees in
// elevation and by less than kSunEstimateError / cos(elevation) in azimuth
// (found about 5e-9 and 5e-9 / cos(elevation) over millions of random sites
// and moments); closer to them both lose precision.
inline constexpr double kSunEstimateError = 1e-7;

class SunPositionEstimator {
public:
  SunPositionEstimator(const SiteLocation &site, double zoneHours);
  // The position at the local date-time x.
  SunEstimate operator()(double x) const;

private:
  double zoneDays_;
  double longitudeHours_; // east positive
  double sinPhi_, cosPhi_;
};

// A position of the sun as the day's search screens it: the azimuth, and
// the sine of the elevation, whose arc (the elevation) is taken only where it
// decides something.
struct SunTrackPoint {
  double azimuthDegrees = 0; // [0, 360]
  double sinElevation = 0;
  // The elevation, degrees, as SunPositionEstimator gives it.
  double elevationDegrees() const;
};

// The same estimate for the moments of one local day, cheaper: the sun's
// right ascension and declination change slowly and smoothly, so they are
// evaluated at five moments of the day (every six hours) and interpolated by
// the polynomial through them; each moment then needs only its sidereal time,
// the hour angle and the horizontal transformation. The interpolation itself
// is good to about 1e-12 radians; what it cannot follow are the steps of
// about 1e-8 degrees that the solar series makes where its angles wrap (its
// 2 pi is written to ten digits), so the estimate stays within 2e-8 degrees
// of SunPosition, inside kSunEstimateError.
class SunDayEstimator {
public:
  static constexpr int kNodes = 5;

  // day: any date-time of the local day (only the whole day counts).
  SunDayEstimator(double day, const SiteLocation &site, double zoneHours);
  // The position at the local date-time x, from the day's start to its end.
  SunEstimate operator()(double x) const;
  // The positions at a run of local date-times of the day, each a few
  // minutes or less after the one before (any steps are right, short ones
  // are fast), into out (as many as both hold).
  void track(std::span<const double> times, std::span<SunTrackPoint> out) const;

private:
  static constexpr double nodeTime(int k) { return k / static_cast<double>(kNodes - 1); }
  static std::array<double, kNodes> newtonForm(std::array<double, kNodes> values);
  struct Coordinates {
    double rightAscensionHours, sinDeclination, cosDeclination;
  };
  Coordinates coordinates(double x) const;                      // interpolated at the local date-time x
  double hourAngle(double x, double rightAscensionHours) const; // radians, not reduced

  double day_;
  double zoneDays_;
  double longitudeHours_; // east positive
  double sinPhi_, cosPhi_;
  std::array<double, kNodes> rightAscension_{}, sinDeclination_{}, cosDeclination_{}; // hours; sine, cosine
  // The local sidereal time (hours) at 0 h UT of the universal days before,
  // on and after the local day's date.
  std::array<double, 3> siderealAtUniversalMidnight_{};
};

} // namespace korvane
