// The sun-at-azimuth search of one recalculation: one day, the 180 catalogue
// azimuths, searched once from the prepared day and once by evaluating the
// sun's position directly for every target. The sun behind a satellite over a
// year, as the Sun tab lists it once typing pauses, beside the plain search
// of every minute of the days it looks at. The tz zone at a site, as a change
// of site looks it up.

#include "sun/date_time.h"
#include "sun/sun_azimuth_time.h"
#include "sun/sun_transit.h"
#include "sun/zone_at_point.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using namespace korvane;

const SiteLocation kSite{56 + 46 / 60.0, 37 + 8 / 60.0};
constexpr int kZone = 3;
const double kDay = dateValue(2009, 3, 17);

// 180 azimuths spread round the horizon, like the look angles of the catalogue.
std::vector<double> targets() {
  std::vector<double> out;
  for (int i = 0; i < 180; ++i)
    out.push_back(90.0 + i * (180.0 / 179.0) + (i % 7) * 0.37);
  return out;
}

void BM_SunDayFor180Targets(benchmark::State &state) {
  const std::vector<double> azimuths = targets();
  for (auto _ : state) {
    const SunDay day(DateTime::fromDays(kDay), kSite, kZone);
    for (double a : azimuths)
      benchmark::DoNotOptimize(sunAzimuthTime(day, a));
  }
}
BENCHMARK(BM_SunDayFor180Targets)->Unit(benchmark::kMillisecond);

void BM_DirectFor180Targets(benchmark::State &state) {
  const std::vector<double> azimuths = targets();
  for (auto _ : state)
    for (double a : azimuths)
      benchmark::DoNotOptimize(sunAzimuthTime(a, DateTime::fromDays(kDay), kSite, kZone));
}
BENCHMARK(BM_DirectFor180Targets)->Unit(benchmark::kMillisecond);

void BM_HourScanFor180Targets(benchmark::State &state) {
  const std::vector<double> azimuths = targets();
  for (auto _ : state)
    for (double a : azimuths)
      benchmark::DoNotOptimize(sunAzimuthTimeHourScan(a, DateTime::fromDays(kDay), kSite, kZone));
}
BENCHMARK(BM_HourScanFor180Targets)->Unit(benchmark::kMillisecond);

void BM_SunPosition(benchmark::State &state) {
  double x = kDay + 0.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sunPosition(x, kSite, kZone));
    x += 1e-7;
  }
}
BENCHMARK(BM_SunPosition);

void BM_SunPositionEstimate(benchmark::State &state) {
  const SunPositionEstimator estimate(kSite, kZone);
  double x = kDay + 0.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(estimate(x));
    x += 1e-7;
  }
}
BENCHMARK(BM_SunPositionEstimate);

// 36.0 E from the default site.
const SkyDirection kSatellite{181.35, 25.37};
const double kFromDay = dateValue(2026, 1, 1);

void BM_SunTransitsOneYear(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(sunTransits(kSatellite, kSite, kZone, DateTime::fromDays(kFromDay)));
}
BENCHMARK(BM_SunTransitsOneYear)->Unit(benchmark::kMillisecond);

// The same list from every minute of each day that passes the declination
// screen.
void BM_SunTransitsOneYearEveryMinute(benchmark::State &state) {
  const double declination = apparentDeclination(kSatellite, kSite.LatitudeNorth);
  for (auto _ : state) {
    std::vector<SunTransit> out;
    for (double day = kFromDay; day < kFromDay + 365; day += 1.0) {
      const long double t = julianCenturiesSinceJ2000(julianDateFromUtc(utcFromLocal(day + 0.5, kZone)));
      if (std::abs(static_cast<double>(sunEquatorial(t).declinationDegrees) - declination) > kSunTransitLimit + 0.5)
        continue;
      SunTransit best{day, 360.0};
      for (int i = 0; i < 1440; ++i) {
        const double x = day + i / 1440.0;
        const HorizontalPosition sun = sunPosition(x, kSite, kZone);
        const double s = angularSeparation(
            {static_cast<double>(sun.azimuthDegrees), static_cast<double>(sun.elevationDegrees)}, kSatellite);
        if (s < best.separation)
          best = {x, s};
      }
      if (best.separation <= kSunTransitLimit)
        out.push_back(best);
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SunTransitsOneYearEveryMinute)->Unit(benchmark::kMillisecond);

// 4096 points spread evenly over the sphere (a Fibonacci lattice: two thirds
// of them at sea, the rest on every kind of land), or over a box of latitude
// and longitude.
std::vector<std::pair<double, double>> spreadOverGlobe() {
  std::vector<std::pair<double, double>> out;
  const int n = 4096;
  const double goldenAngle = 180.0 * (3.0 - std::sqrt(5.0));
  for (int i = 0; i < n; ++i)
    out.emplace_back(std::asin(2.0 * (i + 0.5) / n - 1.0) * 180.0 / 3.14159265358979323846,
                     std::fmod(i * goldenAngle, 360.0) - 180.0);
  return out;
}

std::vector<std::pair<double, double>> spreadOverBox(double south, double north, double west, double east) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < 64; ++i)
    for (int j = 0; j < 64; ++j)
      out.emplace_back(south + (north - south) * (i + 0.5) / 64, west + (east - west) * (j + 0.37) / 64);
  return out;
}

// One iteration is one point: the figure is the time a look-up takes.
void zoneLookups(benchmark::State &state, const std::vector<std::pair<double, double>> &points) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zoneAtPoint(points[i].first, points[i].second));
    i = (i + 1) % points.size();
  }
}

void BM_ZoneAtPointGlobe(benchmark::State &state) { zoneLookups(state, spreadOverGlobe()); }
BENCHMARK(BM_ZoneAtPointGlobe);

// Central Europe, where the table's trees are deepest: borders, coasts and
// small states close together.
void BM_ZoneAtPointCentralEurope(benchmark::State &state) { zoneLookups(state, spreadOverBox(42, 52, 2, 18)); }
BENCHMARK(BM_ZoneAtPointCentralEurope);

} // namespace
