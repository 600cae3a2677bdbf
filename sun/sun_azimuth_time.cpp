#include "sun/sun_azimuth_time.h"

#include "sun/date_time.h"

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
long double circularDifference(long double a, long double b) {
  long double d = a - b;
  if (d < -180.0L)
    d += 360.0L;
  else if (d >= 180.0L)
    d -= 360.0L;
  return d;
}

enum class Crossing { None, Below, Above };

// Whether the sun passes through azimuth A between two positions a minute
// apart (azimuth A in [0, 360)): the signed offsets from A change sign (the start may lie on A) along
// the short way round, not through the opposite azimuth.
Crossing crossing(const HorizontalPosition &start, const HorizontalPosition &end, long double azimuth) {
  const long double d0 = circularDifference(start.azimuthDegrees, azimuth);
  const long double d1 = circularDifference(end.azimuthDegrees, azimuth);
  const bool passes = ((d0 <= 0 && d1 > 0) || (d0 >= 0 && d1 < 0)) && std::fabs(d1 - d0) < 180.0L;
  if (!passes)
    return Crossing::None;
  return start.elevationDegrees + end.elevationDegrees > 0 ? Crossing::Above : Crossing::Below;
}

double minuteStart(int i) { return timeValue(i / 60, i % 60, 0); }

// The search over positions given by sampleAt(i), i = 0..1440.
template <class SampleAt> std::optional<double> searchMinutes(long double target, SampleAt &&sampleAt) {
  const long double azimuth = normalAzimuth(target);
  std::optional<double> first;
  HorizontalPosition start = sampleAt(0);
  for (int i = 0; i < SunDay::kMinutes; ++i) {
    const HorizontalPosition end = sampleAt(i + 1);
    const Crossing c = crossing(start, end, azimuth);
    if (c == Crossing::Above)
      return minuteStart(i);
    if (c == Crossing::Below && !first)
      first = minuteStart(i);
    start = end;
  }
  return first;
}

} // namespace

double sunDaySampleTime(double day, int i) {
  const double d = wholeDay(day);
  return i < SunDay::kMinutes ? d + minuteStart(i) : d + timeValue(23, 59, 59);
}

SunDay::SunDay(double day, const TSiteLocation &site, int zoneHours) : day_(wholeDay(day)) {
  for (int i = 0; i <= kMinutes; ++i)
    samples_[static_cast<std::size_t>(i)] = SunPosition(sunDaySampleTime(day_, i), site, zoneHours);
}

std::optional<double> SunAzimuthTime(const SunDay &day, double azimuth) {
  return searchMinutes(azimuth, [&](int i) -> const HorizontalPosition & { return day.sample(i); });
}

std::optional<double> SunAzimuthTime(double azimuth, double day, const TSiteLocation &site, int zoneHours) {
  return searchMinutes(azimuth, [&](int i) { return SunPosition(sunDaySampleTime(day, i), site, zoneHours); });
}

std::optional<double> SunAzimuthTimeHourScan(double azimuth, double day, const TSiteLocation &site, int zoneHours) {
  const double d = wholeDay(day);
  auto az = [&](double t) { return SunAzimuth(d + t, site, zoneHours); };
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
