#include "sun/sun_position.h"

#include "sun/date_time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {

constexpr long double kTwoPi = 6.283185307L; // as the solar series is written
constexpr long double kRad = 0.017453292519943295769L;
constexpr long double kDeg = 57.295779513082320877L;

// v - trunc(v), plus 1 when negative: always in [0, 1).
template <class F> F frac(F v) {
  F f = v - std::trunc(v);
  return f < 0 ? f + 1 : f;
}

// The solar series and the horizontal transformation, written once for the
// extended-precision positions and for the double-precision estimate. For
// long double the operations are exactly those of the positions.
template <class F> struct Equatorial {
  F rightAscensionHours;
  F declinationDegrees;
};

template <class F> Equatorial<F> sunEquatorialIn(F t) {
  const F twoPi = F(kTwoPi);
  // Mean anomaly and ecliptic longitude, radians.
  const F m = twoPi * frac<F>(F(0.993133L) + F(99.997361L) * t);
  const F l = twoPi * frac<F>(F(0.7859453L) + m / twoPi +
                              (F(6893.0L) * std::sin(m) + F(72.0L) * std::sin(2 * m) + F(6191.2L) * t) / F(1296000.0L));
  // Equatorial direction components with the obliquity 23.43929 degrees.
  // Each function value is computed once: the same value, at a fraction of
  // the cost of asking again.
  const F sinL = std::sin(l);
  const F y = F(0.91748L) * sinL;
  const F z = F(0.39778L) * sinL;
  const F rho = std::sqrt(1 - z * z);
  Equatorial<F> out;
  out.declinationDegrees = F(360.0L / kTwoPi) * std::atan(z / rho);
  F ra = F(48.0L / kTwoPi) * std::atan(y / (std::cos(l) + rho));
  if (ra < 0)
    ra += 24;
  out.rightAscensionHours = ra;
  return out;
}

// Greenwich mean sidereal time, hours (not reduced), at `ut` hours after 0 h
// UT of the modified Julian date mjd0.
template <class F> F greenwichSiderealTime(F mjd0, F ut) {
  const F t0 = (mjd0 - F(kModifiedJulianDateJ2000)) / F(kDaysPerJulianCentury);
  return F(6.697374558L) + F(1.0027379093L) * ut +
         (F(8640184.812866L) + (F(0.093104L) - F(0.0000062L) * t0) * t0) * t0 / F(3600.0L);
}

template <class F> struct Horizontal {
  F azimuthDegrees;
  F elevationDegrees;
};

// The sun's direction from the hour angle's sine and cosine and the
// declination's, for the latitude of sine sinPhi and cosine cosPhi: the
// cosine of the zenith distance (the sine of the elevation), kept inside
// [-1, 1] against rounding, and the azimuth in degrees, [0, 360).
template <class F> struct Direction {
  F cosZ;
  F azimuthDegrees;
};

template <class F> Direction<F> direction(F sinTau, F cosTau, F sinD, F cosD, F sinPhi, F cosPhi) {
  Direction<F> out;
  out.cosZ = std::clamp(cosD * cosPhi * cosTau + sinD * sinPhi, F(-1), F(1));
  F az = F(kDeg) * std::atan2(cosD * sinTau, sinPhi * cosD * cosTau - cosPhi * sinD) + 180;
  if (az >= 360)
    az -= 360;
  out.azimuthDegrees = az;
  return out;
}

// The elevation, degrees, of a cosine of the zenith distance.
template <class F> F elevationOf(F cosZ) { return 90 - F(kDeg) * std::acos(cosZ); }

// The sun at hour angle tau (radians) and the declination of sine sinD and
// cosine cosD for the latitude of sine sinPhi and cosine cosPhi.
template <class F> Horizontal<F> horizontal(F tau, F sinD, F cosD, F sinPhi, F cosPhi) {
  const Direction<F> d = direction(F(std::sin(tau)), F(std::cos(tau)), sinD, cosD, sinPhi, cosPhi);
  Horizontal<F> out;
  out.elevationDegrees = elevationOf(d.cosZ);
  out.azimuthDegrees = d.azimuthDegrees;
  return out;
}

// The same at declination d (radians).
template <class F> Horizontal<F> horizontal(F tau, F d, F sinPhi, F cosPhi) {
  return horizontal(tau, F(std::sin(d)), F(std::cos(d)), sinPhi, cosPhi);
}

// Local mean sidereal time (hours, [0, 24)) at the local date-time x for a
// zone of zoneDays and a longitude of longitudeHours east, in double
// precision. Universal time is split into a whole day and a fraction, so that
// the fraction (the time of day the sidereal time turns on) keeps its full
// precision; mjdUt receives the modified Julian date of that moment.
inline double siderealTimeOfDay(double x, double zoneDays, double longitudeHours, double &mjdUt) {
  const double day = std::floor(x);
  double fraction = (x - day) - zoneDays;
  const double dayShift = std::floor(fraction);
  fraction -= dayShift;
  const double mjd0 = day + dayShift + static_cast<double>(kModifiedJulianDateOfScaleOrigin);
  mjdUt = mjd0 + fraction;
  return 24.0 * frac((greenwichSiderealTime(mjd0, fraction * 24.0) + longitudeHours) / 24.0);
}

// Julian centuries since J2000.0 (MJD 51544.5) of a modified Julian date.
double centuriesOfMjd(double mjd) {
  return (mjd - static_cast<double>(kModifiedJulianDateJ2000)) / static_cast<double>(kDaysPerJulianCentury);
}

} // namespace

EquatorialPosition sunEquatorial(long double t) {
  const Equatorial<long double> eq = sunEquatorialIn(t);
  EquatorialPosition out;
  out.declinationDegrees = eq.declinationDegrees;
  out.rightAscensionHours = eq.rightAscensionHours;
  return out;
}

long double localMeanSiderealTime(long double mjd, long double longitudeEast) {
  const long double mjd0 = std::trunc(mjd);
  const long double ut = (mjd - mjd0) * 24.0L; // hours since 0 h UT
  // The expression counts longitude west positive.
  const long double longitudeWest = -longitudeEast;
  return 24.0L * frac((greenwichSiderealTime(mjd0, ut) - longitudeWest / 15.0L) / 24.0L);
}

HorizontalPosition sunHorizontal(double x, long double declinationDegrees, long double rightAscensionHours,
                                 const SiteLocation &site, double zoneHours) {
  const long double mjd = x - zoneHours / 24.0L + kModifiedJulianDateOfScaleOrigin;
  const long double lmst = localMeanSiderealTime(mjd, site.LongitudeEast);
  const long double tau = (lmst - rightAscensionHours) * 15.0L * kRad; // hour angle
  const long double phi = site.LatitudeNorth * kRad;
  const Horizontal<long double> h = horizontal(tau, declinationDegrees * kRad, std::sin(phi), std::cos(phi));
  HorizontalPosition out;
  out.elevationDegrees = h.elevationDegrees;
  out.azimuthDegrees = h.azimuthDegrees;
  return out;
}

HorizontalPosition sunPosition(double x, const SiteLocation &site, double zoneHours) {
  // Julian centuries on universal time.
  const long double jd = kJulianDateOfScaleOrigin + x - zoneHours / 24.0L;
  const EquatorialPosition eq = sunEquatorial(julianCenturiesSinceJ2000(jd));
  return sunHorizontal(x, eq.declinationDegrees, eq.rightAscensionHours, site, zoneHours);
}

double sunAzimuth(double x, const SiteLocation &site, double zoneHours) {
  return static_cast<double>(sunPosition(x, site, zoneHours).azimuthDegrees);
}

SunPositionEstimator::SunPositionEstimator(const SiteLocation &site, double zoneHours)
    : zoneDays_(zoneHours / 24.0), longitudeHours_(site.LongitudeEast / 15.0),
      sinPhi_(std::sin(site.LatitudeNorth * static_cast<double>(kRad))),
      cosPhi_(std::cos(site.LatitudeNorth * static_cast<double>(kRad))) {}

SunEstimate SunPositionEstimator::operator()(double x) const {
  double mjd = 0;
  const double lmst = siderealTimeOfDay(x, zoneDays_, longitudeHours_, mjd);
  const Equatorial<double> eq = sunEquatorialIn(centuriesOfMjd(mjd));
  const double tau = (lmst - eq.rightAscensionHours) * 15.0 * static_cast<double>(kRad);
  const Horizontal<double> h = horizontal(tau, eq.declinationDegrees * static_cast<double>(kRad), sinPhi_, cosPhi_);
  return {h.azimuthDegrees, h.elevationDegrees};
}

SunDayEstimator::SunDayEstimator(double day, const SiteLocation &site, double zoneHours)
    : day_(std::floor(day)), zoneDays_(zoneHours / 24.0), longitudeHours_(site.LongitudeEast / 15.0),
      sinPhi_(std::sin(site.LatitudeNorth * static_cast<double>(kRad))),
      cosPhi_(std::cos(site.LatitudeNorth * static_cast<double>(kRad))) {
  // The solar coordinates at the nodes, the right ascension carried on past
  // 24 h (or below 0) where it wraps during the day, so that it stays smooth.
  std::array<double, kNodes> ra{}, sinD{}, cosD{};
  for (int k = 0; k < kNodes; ++k) {
    double mjd = 0;
    siderealTimeOfDay(day_ + nodeTime(k), zoneDays_, longitudeHours_, mjd);
    const Equatorial<double> eq = sunEquatorialIn(centuriesOfMjd(mjd));
    const auto u = static_cast<std::size_t>(k);
    ra[u] = eq.rightAscensionHours;
    if (k > 0)
      ra[u] += 24.0 * std::round((ra[u - 1] - ra[u]) / 24.0);
    const double d = eq.declinationDegrees * static_cast<double>(kRad);
    sinD[u] = std::sin(d);
    cosD[u] = std::cos(d);
  }
  for (std::size_t k = 0; k < siderealAtUniversalMidnight_.size(); ++k) {
    const double mjd0 = day_ + static_cast<double>(k) - 1 + static_cast<double>(kModifiedJulianDateOfScaleOrigin);
    siderealAtUniversalMidnight_[k] = greenwichSiderealTime(mjd0, 0.0) + longitudeHours_;
  }
  rightAscension_ = newtonForm(ra);
  sinDeclination_ = newtonForm(sinD);
  cosDeclination_ = newtonForm(cosD);
}

// Divided differences over the equally spaced nodes: the coefficients of
// p(s) = c0 + (s - s0) (c1 + (s - s1) (c2 + ...)).
std::array<double, SunDayEstimator::kNodes> SunDayEstimator::newtonForm(std::array<double, kNodes> c) {
  for (int j = 1; j < kNodes; ++j)
    for (int k = kNodes - 1; k >= j; --k) {
      const auto u = static_cast<std::size_t>(k);
      c[u] = (c[u] - c[u - 1]) / (nodeTime(k) - nodeTime(k - j));
    }
  return c;
}

SunDayEstimator::Coordinates SunDayEstimator::coordinates(double x) const {
  // The three polynomials at once, by Horner's rule in their Newton form.
  const double s = x - day_;
  Coordinates c{rightAscension_[kNodes - 1], sinDeclination_[kNodes - 1], cosDeclination_[kNodes - 1]};
  for (int k = kNodes - 2; k >= 0; --k) {
    const auto u = static_cast<std::size_t>(k);
    const double f = s - nodeTime(k);
    c.rightAscensionHours = rightAscension_[u] + f * c.rightAscensionHours;
    c.sinDeclination = sinDeclination_[u] + f * c.sinDeclination;
    c.cosDeclination = cosDeclination_[u] + f * c.cosDeclination;
  }
  return c;
}

double SunDayEstimator::hourAngle(double x, double rightAscensionHours) const {
  // The universal day the moment falls on: the local day's, the one before
  // or the one after.
  double fraction = (x - day_) - zoneDays_;
  std::size_t universalDay = 1;
  if (fraction < 0) {
    fraction += 1;
    universalDay = 0;
  } else if (fraction >= 1) {
    fraction -= 1;
    universalDay = 2;
  }
  // The local sidereal time in hours, not reduced to a day: the hour angle
  // is only used through its sine, cosine and steps.
  const double lmst = siderealAtUniversalMidnight_[universalDay] + 1.0027379093 * 24.0 * fraction;
  return (lmst - rightAscensionHours) * 15.0 * static_cast<double>(kRad);
}

SunEstimate SunDayEstimator::operator()(double x) const {
  const Coordinates c = coordinates(x);
  const Horizontal<double> h =
      horizontal(hourAngle(x, c.rightAscensionHours), c.sinDeclination, c.cosDeclination, sinPhi_, cosPhi_);
  return {h.azimuthDegrees, h.elevationDegrees};
}

void SunDayEstimator::track(std::span<const double> times, std::span<SunTrackPoint> out) const {
  // From one moment to the next the hour angle grows by about a quarter of a
  // degree and the azimuth turns by little more, so both are carried along
  // instead of being taken afresh: the hour angle's sine and cosine are
  // turned through its step, and the azimuth is moved by the angle between
  // the sun's two horizontal directions, whose tangent is small. The sines,
  // cosines and arc tangents of those small angles come from a few terms of
  // their series (good to below 1e-15 for steps up to 0.01 radians, turns up
  // to 0.05). Everything is taken afresh at the first moment, at every
  // sixtieth and after a longer step, so that rounding cannot build up.
  constexpr double kTwoPiExact = 6.283185307179586476925;
  double sinTau = 0, cosTau = 1, lastTau = 0;
  double east = 0, north = 0, azimuth = 0; // the last moment's horizontal direction
  for (std::size_t i = 0; i < times.size() && i < out.size(); ++i) {
    const double x = times[i];
    const Coordinates c = coordinates(x);
    const double tau = hourAngle(x, c.rightAscensionHours);
    double step = tau - lastTau;
    if (step > kTwoPiExact / 2)
      step -= kTwoPiExact;
    else if (step < -kTwoPiExact / 2)
      step += kTwoPiExact;
    const bool carry = i % 60 != 0 && std::fabs(step) <= 0.01;
    if (carry) {
      const double s2 = step * step;
      const double sinStep = step * (1 - s2 / 6 * (1 - s2 / 20));
      const double cosStep = 1 - s2 / 2 * (1 - s2 / 12 * (1 - s2 / 30));
      const double turnedSin = sinTau * cosStep + cosTau * sinStep;
      cosTau = cosTau * cosStep - sinTau * sinStep;
      sinTau = turnedSin;
    } else {
      sinTau = std::sin(tau);
      cosTau = std::cos(tau);
    }
    lastTau = tau;

    const double sinD = c.sinDeclination, cosD = c.cosDeclination;
    const double cosZ = std::clamp(cosD * cosPhi_ * cosTau + sinD * sinPhi_, -1.0, 1.0);
    // As direction(): the azimuth is atan2(e, n) + 180 degrees.
    const double e = cosD * sinTau, n = sinPhi_ * cosD * cosTau - cosPhi_ * sinD;
    const double cross = e * north - n * east, dot = e * east + n * north;
    if (carry && dot > 0 && std::fabs(cross) < 0.05 * dot) {
      const double t = cross / dot, t2 = t * t;
      const double turn = t * (1 - t2 * (1.0 / 3 - t2 * (1.0 / 5 - t2 * (1.0 / 7 - t2 / 9))));
      azimuth += static_cast<double>(kDeg) * turn;
      if (azimuth >= 360)
        azimuth -= 360;
      else if (azimuth < 0)
        azimuth += 360;
    } else {
      azimuth = direction(sinTau, cosTau, sinD, cosD, sinPhi_, cosPhi_).azimuthDegrees;
    }
    east = e;
    north = n;
    out[i] = {azimuth, cosZ};
  }
}

double SunTrackPoint::elevationDegrees() const { return elevationOf(sinElevation); }

} // namespace korvane
