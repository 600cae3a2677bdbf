#include "sun/magnetic_model.h"

#include "common/numbers.h"
#include "sun/date_time.h"
#include "sun/wmm2025_coefficients.h"

#include <array>
#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// WGS-84 semi-major axis (km) and flattening; the model's reference radius.
constexpr double kSemiMajorAxis = 6378.137;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kReferenceRadius = 6371.2;

constexpr int kN = kWmmDegree + 1;
using Table = std::array<std::array<double, kN>, kN>; // [n][m]

// Schmidt semi-normalised P(n, m) of the colatitude and their derivatives
// with respect to the colatitude, for cos(colatitude) = x, sin = y.
void legendre(double x, double y, Table &p, Table &dp) {
  p = {};
  dp = {};
  p[0][0] = 1;
  for (int n = 1; n < kN; ++n) {
    // The sectoral term from the previous one.
    const double k = n == 1 ? 1.0 : std::sqrt((2.0 * n - 1) / (2.0 * n));
    p[n][n] = k * y * p[n - 1][n - 1];
    dp[n][n] = k * (x * p[n - 1][n - 1] + y * dp[n - 1][n - 1]);
    // The other orders by the three-term recurrence in n.
    for (int m = 0; m < n; ++m) {
      const double a = 2.0 * n - 1;
      const double b = n >= 2 ? std::sqrt(double((n - 1) * (n - 1) - m * m)) : 0.0;
      const double c = std::sqrt(double(n * n - m * m));
      const double pm2 = n >= 2 ? p[n - 2][m] : 0.0;
      const double dpm2 = n >= 2 ? dp[n - 2][m] : 0.0;
      p[n][m] = (a * x * p[n - 1][m] - b * pm2) / c;
      dp[n][m] = (a * (x * dp[n - 1][m] - y * p[n - 1][m]) - b * dpm2) / c;
    }
  }
}

} // namespace

bool magneticModelCoversLatitude(double latitude) {
  return std::isfinite(latitude) && std::abs(latitude) < 90.0 - 1e-9;
}

std::optional<MagneticField> magneticField(double latitude, double longitude, double heightKm, double decimalYear) {
  if (!(decimalYear >= kMagneticModelFirstYear && decimalYear < kMagneticModelEndYear))
    return std::nullopt;
  if (!magneticModelCoversLatitude(latitude) || !std::isfinite(longitude))
    return std::nullopt;

  // Geodetic to geocentric spherical coordinates.
  const double phi = latitude * kDegree;
  const double lambda = longitude * kDegree;
  const double e2 = kFlattening * (2 - kFlattening);
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double rc = kSemiMajorAxis / std::sqrt(1 - e2 * sinPhi * sinPhi);
  const double p = (rc + heightKm) * cosPhi;
  const double z = (rc * (1 - e2) + heightKm) * sinPhi;
  const double r = std::hypot(p, z);
  const double phiC = std::asin(z / r);

  // Colatitude theta: cos = sin(phiC), sin = cos(phiC).
  const double x = std::sin(phiC), y = std::cos(phiC);
  Table pnm, dpnm;
  legendre(x, y, pnm, dpnm);

  const double dt = decimalYear - kWmmEpoch;
  std::array<double, kN> cosM{}, sinM{};
  for (int m = 0; m < kN; ++m) {
    cosM[m] = std::cos(m * lambda);
    sinM[m] = std::sin(m * lambda);
  }
  double bNorth = 0, bEast = 0, bDown = 0;
  for (const MagneticCoefficient &c : kWmm2025Coefficients) {
    const double g = c.g + dt * c.gDot;
    const double h = c.h + dt * c.hDot;
    const double ratio = std::pow(kReferenceRadius / r, c.n + 2);
    const double gh = g * cosM[c.m] + h * sinM[c.m];
    bNorth += ratio * gh * dpnm[c.n][c.m];
    bEast += ratio * c.m * (g * sinM[c.m] - h * cosM[c.m]) * pnm[c.n][c.m];
    bDown -= ratio * (c.n + 1) * gh * pnm[c.n][c.m];
  }
  bEast /= y;

  // Geocentric to geodetic components: a rotation by phiC - phi.
  const double psi = phiC - phi;
  MagneticField f;
  f.north = bNorth * std::cos(psi) - bDown * std::sin(psi);
  f.east = bEast;
  f.down = bNorth * std::sin(psi) + bDown * std::cos(psi);
  f.horizontal = std::hypot(f.north, f.east);
  f.total = std::hypot(f.horizontal, f.down);
  f.declination = std::atan2(f.east, f.north) / kDegree;
  f.inclination = std::atan2(f.down, f.horizontal) / kDegree;
  return f;
}

double decimalYear(DateTime date) {
  const CivilDate d = date.civilDate();
  const double start = dateValue(d.year, 1, 1);
  const double length = dateValue(d.year + 1, 1, 1) - start;
  return d.year + (date.days() - start) / length;
}

std::optional<double> magneticDeclination(const SiteLocation &site, DateTime date) {
  const auto field = magneticField(site.LatitudeNorth, site.LongitudeEast, 0.0, decimalYear(date));
  if (!field)
    return std::nullopt;
  return field->declination;
}

std::optional<double> magneticHorizontalIntensity(const SiteLocation &site, DateTime date) {
  const auto field = magneticField(site.LatitudeNorth, site.LongitudeEast, 0.0, decimalYear(date));
  if (!field)
    return std::nullopt;
  return field->horizontal;
}

CompassZone compassZone(double horizontalNt) {
  if (horizontalNt < kCompassBlackoutBelowNt)
    return CompassZone::Blackout;
  if (horizontalNt < kCompassCautionBelowNt)
    return CompassZone::Caution;
  return CompassZone::Usable;
}

std::optional<double> magneticAzimuth(double trueAzimuth, std::optional<double> declination) {
  if (!declination)
    return std::nullopt;
  double a = std::fmod(trueAzimuth - *declination, 360.0);
  if (a < 0)
    a += 360.0;
  a = static_cast<double>(roundHundredths(a));
  return a >= 360.0 ? 0.0 : a;
}

} // namespace korvane
