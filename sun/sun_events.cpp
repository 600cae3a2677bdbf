#include "sun/sun_events.h"

#include "sun/date_time.h"

#include <cmath>

namespace korvane {

namespace {

constexpr long double kPi = 3.1415926535897932385L;

long double rad(long double deg) { return deg * kPi / 180.0L; }
long double deg(long double r) { return r * 180.0L / kPi; }

// Julian date at 0 h UT of a civil date (Meeus ch. 7, Gregorian calendar).
long double julianDateAtMidnight(int year, int month, int day) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  return std::floor(365.25L * (year + 4716)) + std::floor(30.6001L * (month + 1)) + day + b - 1524.5L;
}

long double centuries(long double jd) { return julianCenturiesSinceJ2000(jd); }

struct SolarTerms {
  long double declination;  // degrees
  long double equationTime; // minutes
};

// Given: T, Julian centuries since J2000.0.
// Returned: the sun's apparent declination (degrees) and the equation of time
//   (minutes of time).
// Reference: Meeus ch. 25 (low accuracy) and ch. 28, as used by NOAA.
SolarTerms solarTerms(long double t) {
  // Geometric mean longitude, reduced to [0, 360).
  long double l0 = 280.46646L + t * (36000.76983L + 0.0003032L * t);
  while (l0 < 0)
    l0 += 360.0L;
  while (l0 >= 360.0L)
    l0 -= 360.0L;
  // Mean anomaly (not reduced), eccentricity of the earth's orbit.
  const long double m = 357.52911L + t * (35999.05029L - 0.0001537L * t);
  const long double e = 0.016708634L - t * (0.000042037L + 0.0000001267L * t);
  // Equation of centre.
  const long double c = std::sin(rad(m)) * (1.914602L - t * (0.004817L + 0.000014L * t)) +
                        std::sin(rad(2 * m)) * (0.019993L - 0.000101L * t) + std::sin(rad(3 * m)) * 0.000289L;
  // Apparent longitude, corrected for nutation and aberration.
  const long double omega = 125.04L - 1934.136L * t;
  const long double lambda = l0 + c - 0.00569L - 0.00478L * std::sin(rad(omega));
  // Mean and corrected obliquity of the ecliptic.
  const long double eps0 = 23.0L + (26.0L + (21.448L - t * (46.815L + t * (0.00059L - t * 0.001813L))) / 60.0L) / 60.0L;
  const long double eps = eps0 + 0.00256L * std::cos(rad(omega));
  const long double decl = deg(std::asin(std::sin(rad(eps)) * std::sin(rad(lambda))));
  // Equation of time.
  const long double y = std::tan(rad(eps / 2)) * std::tan(rad(eps / 2));
  const long double eqt = y * std::sin(2 * rad(l0)) - 2 * e * std::sin(rad(m)) +
                          4 * e * y * std::sin(rad(m)) * std::cos(2 * rad(l0)) - 0.5L * y * y * std::sin(4 * rad(l0)) -
                          1.25L * e * e * std::sin(2 * rad(m));
  return {decl, 4 * deg(eqt)};
}

// Hour angle of sunrise in degrees, none when the sun does not cross the
// horizon of zenith distance 90.833 degrees; `why` then says which way.
std::optional<long double> sunriseHourAngle(long double latitude, long double declination, SunVisibility &why) {
  const long double arg = std::cos(rad(90.833L)) / (std::cos(rad(latitude)) * std::cos(rad(declination))) -
                          std::tan(rad(latitude)) * std::tan(rad(declination));
  if (!(arg >= -1.0L && arg <= 1.0L)) {
    why = arg < -1.0L ? SunVisibility::PolarDay : SunVisibility::PolarNight;
    return std::nullopt;
  }
  return deg(std::acos(arg));
}

// sunrise (sign +1) or sunset (sign -1) in minutes after 0 h UT, two passes.
std::optional<long double> riseOrSet(long double jd0, long double noonMinutes, long double lat, long double lonWest,
                                     int sign, SunVisibility &why) {
  long double minutes = noonMinutes;
  for (int pass = 0; pass < 2; ++pass) {
    const SolarTerms s = solarTerms(centuries(jd0 + minutes / 1440.0L));
    const auto h = sunriseHourAngle(lat, s.declination, why);
    if (!h)
      return std::nullopt;
    minutes = 720.0L + 4.0L * (lonWest - sign * *h) - s.equationTime;
  }
  return minutes;
}

} // namespace

SunEvents sunEventsForDay(DateTime day, long double latitudeNorth, long double longitudeEast, long double zoneHours) {
  // The expressions count longitude west positive.
  const long double longitudeWest = -longitudeEast;
  const double d = day.day().days();
  const CivilDate c = civilDate(d);
  const long double jd0 = julianDateAtMidnight(c.year, c.month, c.day);
  // Minutes after 0 h UT to a local date-time.
  auto local = [&](long double minutes) { return static_cast<double>(d + (minutes / 60.0L + zoneHours) / 24.0L); };

  const long double noon =
      720.0L + 4.0L * longitudeWest - solarTerms(centuries(jd0 + 0.5L + longitudeWest / 360.0L)).equationTime;
  SunEvents out;
  out.noon = local(noon);
  SunVisibility riseWhy = SunVisibility::RisesAndSets, setWhy = SunVisibility::RisesAndSets;
  if (auto rise = riseOrSet(jd0, noon, latitudeNorth, longitudeWest, +1, riseWhy))
    out.sunrise = local(*rise);
  if (auto set = riseOrSet(jd0, noon, latitudeNorth, longitudeWest, -1, setWhy))
    out.sunset = local(*set);
  out.visibility = riseWhy != SunVisibility::RisesAndSets ? riseWhy : setWhy;
  return out;
}

} // namespace korvane
