#pragma once
// The earth's magnetic field at a site from the World Magnetic Model 2025, and
// the compass bearing an installer sets for a true azimuth.
//
// The field is a spherical-harmonic synthesis to degree 12 (Schmidt
// semi-normalised associated Legendre functions) at the site's geocentric
// position on the WGS-84 ellipsoid, with the coefficients moved from 2025.0
// by their secular variation. The model holds from 2025.0 up to (not
// including) 2030.0; outside those years, and at the geographic poles where
// the horizontal directions are undefined, the functions give no value.

#include "sun/date_time.h"
#include "sun/site_location.h"

#include <optional>

namespace korvane {

// First and first-excluded decimal year of the model.
inline constexpr double kMagneticModelFirstYear = 2025.0;
inline constexpr double kMagneticModelEndYear = 2030.0;

struct MagneticField {
  double north = 0; // X, nT, geodetic north
  double east = 0;  // Y, nT
  double down = 0;  // Z, nT
  double horizontal = 0;
  double total = 0;
  double declination = 0; // degrees, east of true north positive, (-180, 180]
  double inclination = 0; // degrees, downwards positive
};

// Whether the model gives directions at a geodetic latitude (degrees): not
// at the geographic poles, where the horizontal directions are undefined.
bool magneticModelCoversLatitude(double latitude);

// Given: geodetic latitude and longitude (degrees, north and east positive),
//   height above the WGS-84 ellipsoid in km, and the decimal year.
// Returned: the field, or none outside the model's years or at a pole.
std::optional<MagneticField> magneticField(double latitude, double longitude, double heightKm, double decimalYear);

// The decimal year of a date-time: year + (day of the year - 1 + fraction of
// the day) / days of the year.
double decimalYear(DateTime date);

// The declination at the site (on the ellipsoid) on a date, degrees east
// positive; none outside the model's years.
std::optional<double> magneticDeclination(const SiteLocation &site, DateTime date);

// The horizontal intensity H at the site (on the ellipsoid) on a date, nT;
// none outside the model's years or at a pole.
std::optional<double> magneticHorizontalIntensity(const SiteLocation &site, DateTime date);

// The model's zones around the magnetic poles by the horizontal intensity.
inline constexpr double kCompassBlackoutBelowNt = 2000;
inline constexpr double kCompassCautionBelowNt = 6000;
enum class CompassZone {
  Usable,   // H of 6000 nT or more
  Caution,  // H below 6000 nT: a compass is unreliable
  Blackout, // H below 2000 nT: a compass is useless
};
CompassZone compassZone(double horizontalNt);

// The compass bearing for a true azimuth: azimuth - declination, brought into
// [0, 360) degrees (from magnetic north through east) and rounded to
// hundredths; none when the declination is none.
std::optional<double> magneticAzimuth(double trueAzimuth, std::optional<double> declination);

} // namespace korvane
