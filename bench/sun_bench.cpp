// The sun-at-azimuth search of one recalculation: one day, the 180 catalogue
// azimuths, searched once from the day's precomputed positions and once by
// evaluating the sun's position directly for every target.

#include "sun/date_time.h"
#include "sun/sun_azimuth_time.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace korvane;

const TSiteLocation kSite{56 + 46 / 60.0, 37 + 8 / 60.0};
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
    const SunDay day(kDay, kSite, kZone);
    for (double a : azimuths)
      benchmark::DoNotOptimize(SunAzimuthTime(day, a));
  }
}
BENCHMARK(BM_SunDayFor180Targets)->Unit(benchmark::kMillisecond);

void BM_DirectFor180Targets(benchmark::State &state) {
  const std::vector<double> azimuths = targets();
  for (auto _ : state)
    for (double a : azimuths)
      benchmark::DoNotOptimize(SunAzimuthTime(a, kDay, kSite, kZone));
}
BENCHMARK(BM_DirectFor180Targets)->Unit(benchmark::kMillisecond);

void BM_HourScanFor180Targets(benchmark::State &state) {
  const std::vector<double> azimuths = targets();
  for (auto _ : state)
    for (double a : azimuths)
      benchmark::DoNotOptimize(SunAzimuthTimeHourScan(a, kDay, kSite, kZone));
}
BENCHMARK(BM_HourScanFor180Targets)->Unit(benchmark::kMillisecond);

void BM_SunPosition(benchmark::State &state) {
  double x = kDay + 0.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SunPosition(x, kSite, kZone));
    x += 1e-7;
  }
}
BENCHMARK(BM_SunPosition);

} // namespace
