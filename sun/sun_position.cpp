#include "sun/sun_position.h"

#include "sun/date_time.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr long double kTwoPi = 6.283185307L; // as the solar series is written
constexpr long double kRad = 0.017453292519943295769L;
constexpr long double kDeg = 57.295779513082320877L;

// v - trunc(v), plus 1 when negative: always in [0, 1).
long double frac(long double v) {
  long double f = v - std::trunc(v);
  return f < 0 ? f + 1 : f;
}

} // namespace

EquatorialPosition SunEquatorial(long double t) {
  // Mean anomaly and ecliptic longitude, radians.
  const long double m = kTwoPi * frac(0.993133L + 99.997361L * t);
  const long double l = kTwoPi * frac(0.7859453L + m / kTwoPi +
                                      (6893.0L * std::sin(m) + 72.0L * std::sin(2 * m) + 6191.2L * t) / 1296000.0L);
  // Equatorial direction components with the obliquity 23.43929 degrees.
  // Each function value is computed once: the same value, at a fraction of
  // the cost of asking again.
  const long double sinL = std::sin(l);
  const long double y = 0.91748L * sinL;
  const long double z = 0.39778L * sinL;
  const long double rho = std::sqrt(1.0L - z * z);
  EquatorialPosition out;
  out.declinationDegrees = (360.0L / kTwoPi) * std::atan(z / rho);
  long double ra = (48.0L / kTwoPi) * std::atan(y / (std::cos(l) + rho));
  if (ra < 0)
    ra += 24.0L;
  out.rightAscensionHours = ra;
  return out;
}

long double LocalMeanSiderealTime(long double mjd, long double longitudeWest) {
  const long double mjd0 = std::trunc(mjd);
  const long double ut = (mjd - mjd0) * 24.0L; // hours since 0 h UT
  const long double t0 = (mjd0 - 51544.5L) / 36525.0L;
  const long double gmst =
      6.697374558L + 1.0027379093L * ut + (8640184.812866L + (0.093104L - 0.0000062L * t0) * t0) * t0 / 3600.0L;
  return 24.0L * frac((gmst - longitudeWest / 15.0L) / 24.0L);
}

HorizontalPosition SunHorizontal(double x, long double declinationDegrees, long double rightAscensionHours,
                                 const TSiteLocation &site, int zoneHours) {
  // 15018 is the modified Julian date of the scale's origin.
  const long double mjd = x - zoneHours / 24.0L + 15018.0L;
  const long double lmst = LocalMeanSiderealTime(mjd, -static_cast<long double>(site.LongitudeEast));
  const long double tau = (lmst - rightAscensionHours) * 15.0L * kRad; // hour angle
  const long double d = declinationDegrees * kRad;
  const long double phi = site.LatitudeNorth * kRad;
  HorizontalPosition out;
  // Cosine of the zenith distance, kept inside [-1, 1] against rounding.
  const long double sinD = std::sin(d), cosD = std::cos(d);
  const long double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const long double sinTau = std::sin(tau), cosTau = std::cos(tau);
  const long double cosZ = std::clamp(cosD * cosPhi * cosTau + sinD * sinPhi, -1.0L, 1.0L);
  out.elevationDegrees = 90.0L - kDeg * std::acos(cosZ);
  long double az = kDeg * std::atan2(cosD * sinTau, sinPhi * cosD * cosTau - cosPhi * sinD) + 180.0L;
  if (az >= 360.0L)
    az -= 360.0L;
  out.azimuthDegrees = az;
  return out;
}

HorizontalPosition SunPosition(double x, const TSiteLocation &site, int zoneHours) {
  // Julian centuries on universal time.
  const long double jd = kJulianDateOfScaleOrigin + x - zoneHours / 24.0L;
  const EquatorialPosition eq = SunEquatorial((jd - 2451545.0L) / 36525.0L);
  return SunHorizontal(x, eq.declinationDegrees, eq.rightAscensionHours, site, zoneHours);
}

double SunAzimuth(double x, const TSiteLocation &site, int zoneHours) {
  return static_cast<double>(SunPosition(x, site, zoneHours).azimuthDegrees);
}

} // namespace korvane
