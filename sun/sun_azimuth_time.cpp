#include "sun/sun_azimuth_time.h"

#include "sun/date_time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {

// An azimuth brought into [0, 360).
long double normalAzimuth(long double a) {
  long double r = std::fmod(a, 360.0L);
  if (r < 0)
    r += 360.0L;
  return r >= 360.0L ? 0.0L : r;
}

// a - b on the circle, in [-180, 180), for a and b in [0, 360).
template <class F> F circularDifference(F a, F b) {
  F d = a - b;
  if (d < -180)
    d += 360;
  else if (d >= 180)
    d -= 360;
  return d;
}

// The crossing rule for an azimuth already in [0, 360).
AzimuthCrossing crossingOf(const HorizontalPosition &start, const HorizontalPosition &end, long double azimuth) {
  const long double d0 = circularDifference(start.azimuthDegrees, azimuth);
  const long double d1 = circularDifference(end.azimuthDegrees, azimuth);
  const bool passes = ((d0 <= 0 && d1 > 0) || (d0 >= 0 && d1 < 0)) && std::fabs(d1 - d0) < 180.0L;
  if (!passes)
    return AzimuthCrossing::None;
  return start.elevationDegrees + end.elevationDegrees > 0 ? AzimuthCrossing::AboveHorizon
                                                           : AzimuthCrossing::BelowHorizon;
}

// The times of day of the day's samples: the start of each minute, and
// 23:59:59 for the end of the last.
const std::array<double, SunDay::kMinutes + 1> &sampleTimesOfDay() {
  static const std::array<double, SunDay::kMinutes + 1> times = [] {
    std::array<double, SunDay::kMinutes + 1> t{};
    for (int i = 0; i < SunDay::kMinutes; ++i)
      t[static_cast<std::size_t>(i)] = timeValue(i / 60, i % 60, 0);
    t[SunDay::kMinutes] = timeValue(23, 59, 59);
    return t;
  }();
  return times;
}

double minuteStart(int i) { return sampleTimesOfDay()[static_cast<std::size_t>(i)]; }

// A whole degree of azimuth, the arc's bucket, brought into 0..359 (arcs
// reach from -1 to below 720).
std::size_t degreeBucket(int b) { return static_cast<std::size_t>(b < 0 ? b + 360 : b >= 360 ? b - 360 : b); }

// The search over positions given by sampleAt(i), i = 0..1440.
template <class SampleAt> std::optional<double> searchMinutes(long double target, SampleAt &&sampleAt) {
  const long double azimuth = normalAzimuth(target);
  std::optional<double> first;
  HorizontalPosition start = sampleAt(0);
  for (int i = 0; i < SunDay::kMinutes; ++i) {
    const HorizontalPosition end = sampleAt(i + 1);
    const AzimuthCrossing c = crossingOf(start, end, azimuth);
    if (c == AzimuthCrossing::AboveHorizon)
      return minuteStart(i);
    if (c == AzimuthCrossing::BelowHorizon && !first)
      first = minuteStart(i);
    start = end;
  }
  return first;
}

// How close (degrees) an estimated azimuth offset or elevation sum may come
// to the value that decides a crossing before the decision is left to the
// exact positions.
constexpr double kDecisionGuard = 1e-5;
// The estimate's azimuth is trusted where its error bound,
// kSunEstimateError / cos(elevation), stays within a tenth of the guard:
// below about 84 degrees of elevation (and above -84).
constexpr double kTrustedCosine = 10 * kSunEstimateError / kDecisionGuard;
static_assert(kTrustedCosine <= 0.1);
// An arc longer than this between the ends of a minute is not indexed by
// degree (it cannot occur with trusted ends, the sun moving a quarter of a
// degree a minute).
constexpr double kLongArc = 90;

} // namespace

AzimuthCrossing azimuthCrossing(const HorizontalPosition &start, const HorizontalPosition &end, double azimuth) {
  return crossingOf(start, end, normalAzimuth(azimuth));
}

double sunDaySampleTime(double day, int i) {
  const double d = wholeDay(day);
  return d + sampleTimesOfDay()[static_cast<std::size_t>(i)];
}

SunDay::SunDay(DateTime day, const SiteLocation &site, double zoneHours)
    : day_(day.day().days()), site_(site), zone_(zoneHours), estimates_(kMinutes + 1), trusted_(kMinutes + 1) {
  // The sine of the elevation up to which the estimate's azimuth is trusted.
  static const double trustedSine = std::sqrt(1 - kTrustedCosine * kTrustedCosine);
  std::array<double, kMinutes + 1> times;
  for (std::size_t i = 0; i <= kMinutes; ++i)
    times[i] = day_ + sampleTimesOfDay()[i];
  SunDayEstimator(day_, site, zoneHours).track(times, estimates_);
  for (std::size_t i = 0; i <= kMinutes; ++i)
    trusted_[i] = std::fabs(estimates_[i].sinElevation) < trustedSine;

  // Each minute's arc, widened by the guard, in the degree buckets it
  // touches; the buckets are counted first, then filled in day order.
  struct Arc {
    int firstDegree, lastDegree; // lastDegree may exceed 359: it wraps
  };
  std::vector<Arc> arcs(kMinutes);
  first_.assign(361, 0);
  for (int i = 0; i < kMinutes; ++i) {
    const auto u = static_cast<std::size_t>(i);
    Arc &arc = arcs[u];
    const double a0 = estimates_[u].azimuthDegrees, a1 = estimates_[u + 1].azimuthDegrees;
    const double length = circularDifference(a1, a0);
    if (!trusted_[u] || !trusted_[u + 1] || std::fabs(length) > kLongArc) {
      anyAzimuth_.push_back(static_cast<std::uint16_t>(i));
      arc = {0, -1};
      continue;
    }
    const double from = (length >= 0 ? a0 : a1) - kDecisionGuard;
    arc.firstDegree = static_cast<int>(std::floor(from));
    arc.lastDegree = static_cast<int>(std::floor(from + std::fabs(length) + 2 * kDecisionGuard));
    for (int b = arc.firstDegree; b <= arc.lastDegree; ++b)
      ++first_[degreeBucket(b) + 1];
  }
  for (std::size_t b = 1; b <= 360; ++b)
    first_[b] += first_[b - 1];
  minutes_.resize(first_[360]);
  std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
  for (int i = 0; i < kMinutes; ++i) {
    const Arc &arc = arcs[static_cast<std::size_t>(i)];
    for (int b = arc.firstDegree; b <= arc.lastDegree; ++b)
      minutes_[next[degreeBucket(b)]++] = static_cast<std::uint16_t>(i);
  }
}

const HorizontalPosition &SunDay::exact(int i) const {
  if (exact_.empty())
    exact_.resize(kMinutes + 1);
  std::optional<HorizontalPosition> &p = exact_[static_cast<std::size_t>(i)];
  if (!p)
    p = sunPosition(sunDaySampleTime(day_, i), site_, zone_);
  return *p;
}

AzimuthCrossing SunDay::exactCrossing(int minute, long double azimuth) const {
  return crossingOf(exact(minute), exact(minute + 1), azimuth);
}

AzimuthCrossing SunDay::crossing(int minute, long double azimuth) const {
  const auto u = static_cast<std::size_t>(minute);
  if (!trusted_[u] || !trusted_[u + 1])
    return exactCrossing(minute, azimuth);
  const SunTrackPoint &start = estimates_[u], &end = estimates_[u + 1];
  const double target = static_cast<double>(azimuth);
  const double d0 = circularDifference(start.azimuthDegrees, target);
  const double d1 = circularDifference(end.azimuthDegrees, target);
  if (std::fabs(d0) < kDecisionGuard || std::fabs(d1) < kDecisionGuard ||
      std::fabs(std::fabs(d1 - d0) - 180) < kDecisionGuard)
    return exactCrossing(minute, azimuth);
  if (!(((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) && std::fabs(d1 - d0) < 180))
    return AzimuthCrossing::None;
  const double elevations = start.elevationDegrees() + end.elevationDegrees();
  if (std::fabs(elevations) < kDecisionGuard)
    return exactCrossing(minute, azimuth);
  return elevations > 0 ? AzimuthCrossing::AboveHorizon : AzimuthCrossing::BelowHorizon;
}

std::optional<double> SunDay::azimuthTime(double target) const {
  const long double azimuth = normalAzimuth(target);
  const auto degree = static_cast<std::size_t>(std::clamp(static_cast<int>(std::floor(azimuth)), 0, 359));
  // The degree's minutes and the minutes of any azimuth, merged in day order.
  const std::uint16_t *a = minutes_.data() + first_[degree], *aEnd = minutes_.data() + first_[degree + 1];
  const std::uint16_t *b = anyAzimuth_.data(), *bEnd = b + anyAzimuth_.size();
  std::optional<double> first;
  while (a != aEnd || b != bEnd) {
    const bool fromA = b == bEnd || (a != aEnd && *a < *b);
    const int minute = fromA ? *a++ : *b++;
    const AzimuthCrossing c = crossing(minute, azimuth);
    if (c == AzimuthCrossing::AboveHorizon)
      return minuteStart(minute);
    if (c == AzimuthCrossing::BelowHorizon && !first)
      first = minuteStart(minute);
  }
  return first;
}

std::optional<double> sunAzimuthTime(const SunDay &day, double azimuth) { return day.azimuthTime(azimuth); }

std::optional<double> sunAzimuthTime(double azimuth, DateTime day, const SiteLocation &site, double zoneHours) {
  return searchMinutes(azimuth, [&](int i) { return sunPosition(sunDaySampleTime(day.days(), i), site, zoneHours); });
}

std::optional<double> sunAzimuthTimeHourScan(double azimuth, DateTime day, const SiteLocation &site,
                                             double zoneHours) {
  const double d = day.day().days();
  auto az = [&](double t) { return sunAzimuth(d + t, site, zoneHours); };
  std::optional<double> result;
  for (int h = 0; h < 24; ++h) {
    const double a0 = az(timeValue(h, 0, 0));
    const double hourEnd = h < 23 ? timeValue(h + 1, 0, 0) : timeValue(23, 59, 0);
    const double a1 = az(hourEnd);
    if (!(a0 < azimuth && azimuth < a1))
      continue;
    result = hourEnd;
    for (int m = 0; m < 60; ++m) {
      const double b0 = az(timeValue(h, m, 0));
      const double b1 = az(m < 59 ? timeValue(h, m + 1, 0) : timeValue(h, 59, 59));
      if (b0 < azimuth && azimuth < b1)
        return timeValue(h, m, 0);
    }
  }
  return result;
}

} // namespace korvane
