// One recalculation of the whole catalogue, as the window runs it on every
// keystroke in a site or clock field, against the direct evaluation: every
// row worked out on its own, the sun's position evaluated wherever the
// hour-then-minute search asks for it.
//
// Before timing anything the program checks, for several sites and days,
// that both give the same texts in every row's azimuth, elevation, rotation
// and sun-time cells and in the day's labels; it stops with an error if not.
// The core's run reports its speed-up over the direct evaluation as the
// counter "speedup" (CPU time per run of the direct evaluation measured in
// the same program, over the core's).

#include "common/numbers.h"
#include "geometry/recalculation.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/sun_azimuth_time.h"
#include "sun/sun_position.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace korvane;

// What the window shows after a recalculation: the four computed cells of
// every row (by row identity) and the day's labels.
struct Shown {
  std::vector<std::array<std::string, 4>> cells;
  std::vector<RowAngles> numbers;
  std::array<std::string, 5> labels; // sunrise, sunset, their azimuths, the sun's azimuth now

  bool operator==(const Shown &) const = default;
};

std::string clockText(std::optional<double> t) {
  if (!t)
    return "none";
  const long tenths = static_cast<long>(roundHalfEven(static_cast<long double>(timeOfDay(*t)) * 864000.0L)) % 864000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld.%ld", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                tenths % 10);
  return buf;
}

std::string tenthsText(std::optional<long double> azimuth) {
  if (!azimuth)
    return "none";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1Lf", *azimuth);
  return buf;
}

std::array<std::string, 5> labelsOf(const RecalculationResult &r) {
  return {clockText(r.sunrise), clockText(r.sunset), tenthsText(r.sunriseAzimuth), tenthsText(r.sunsetAzimuth),
          numberText(roundHundredths(r.sunAzimuth))};
}

Shown shownBy(const SatelliteCatalogue &catalogue, const RecalculationResult &r) {
  Shown s;
  for (const SatelliteEntry &row : catalogue.rows())
    s.cells.push_back(
        {row.cell(kAzimuthCell), row.cell(kElevationCell), row.cell(kRotationCell), row.cell(kSunTimeCell)});
  for (const SatelliteEntry &row : catalogue.rows())
    s.numbers.push_back(row.angles);
  s.labels = labelsOf(r);
  return s;
}

// The search for one azimuth as the plain algorithm runs it, with the
// crossing rule of the program (either direction, on the circle, the sun
// above the horizon first): hours whose ends the sun's azimuth passes through
// the target, then the minutes of such an hour, both ends of every hour and
// every minute evaluated afresh.
std::optional<double> hourThenMinuteSearch(double azimuth, double day, const SiteLocation &site, double zone) {
  const auto at = [&](int sample) { return sunPosition(sunDaySampleTime(day, sample), site, zone); };
  std::optional<double> first;
  for (int h = 0; h < 24; ++h) {
    if (azimuthCrossing(at(60 * h), at(60 * h + 60), azimuth) == AzimuthCrossing::None)
      continue;
    for (int i = 60 * h; i < 60 * h + 60; ++i) {
      const AzimuthCrossing c = azimuthCrossing(at(i), at(i + 1), azimuth);
      if (c == AzimuthCrossing::AboveHorizon)
        return timeValue(i / 60, i % 60, 0);
      if (c == AzimuthCrossing::BelowHorizon && !first)
        first = timeValue(i / 60, i % 60, 0);
    }
  }
  return first;
}

// The direct evaluation of one recalculation, row by row in list order.
RecalculationResult directRecalculation(SatelliteCatalogue &catalogue, SunTime &sunTime,
                                        const RecalculationInput &in) {
  RecalculationResult r;
  r.site = siteLocation(in.site);
  r.localDateTime = observationMoment(in.date, in.localTimeOfDay);
  r.zone = zoneFromField(in.zoneField);
  const LookSite look = lookSite(in);
  for (int id : catalogue.displayOrder()) {
    const LookAngles a = lookAnglesOfRow(look, catalogue.row(id));
    catalogue.setLookAngles(id, a);
    r.lastSatelliteAzimuth = a.azimuth;
    const std::optional<double> at = hourThenMinuteSearch(a.azimuth, in.date.days(), r.site, r.zone);
    catalogue.setSunMinute(id, at ? std::optional<int>(static_cast<int>(std::lround(*at * 1440.0))) : std::nullopt);
  }
  driveSunTime(sunTime, {in.site.latitudeDegrees, in.site.latitudeMinutes, in.site.south, in.site.longitudeDegrees,
                         in.site.longitudeMinutes, in.site.west, in.zoneField, in.date});
  if (auto rise = sunTime.sunrise()) {
    r.sunrise = timeOfDay(*rise);
    r.sunriseAzimuth = sunAzimuth(*rise, r.site, r.zone);
  }
  if (auto set = sunTime.sunset()) {
    r.sunset = timeOfDay(*set);
    r.sunsetAzimuth = sunAzimuth(*set, r.site, r.zone);
  }
  r.sunAzimuth = sunAzimuth(r.localDateTime.days(), r.site, r.zone);
  return r;
}

RecalculationInput input(SiteFields site, int y, int m, int d, long double zone) {
  RecalculationInput in;
  in.site = site;
  in.date = DateTime::fromCivil(y, m, d);
  in.localTimeOfDay = timeValue(12, 43, 30);
  in.zoneField = zone;
  return in;
}

const SiteFields kDefaultSite{56, 46, false, 37, 8, false};

// Both ways give the same texts on the benchmark's site and day, the
// keystroke's neighbour, a southern site in summer and winter, and a western
// one.
bool sameTexts() {
  const RecalculationInput inputs[] = {
      input(kDefaultSite, 2009, 3, 17, 3),
      input({56, 47, false, 37, 8, false}, 2009, 3, 17, 3),
      input({33, 52, true, 151, 12, false}, 2009, 12, 21, 10),
      input({33, 52, true, 151, 12, false}, 2009, 6, 21, 10),
      input({40, 43, false, 74, 0, true}, 2009, 9, 1, -4),
  };
  bool same = true;
  for (const RecalculationInput &in : inputs) {
    SatelliteCatalogue core, direct;
    SunTime coreSun(in.date, [](DateTime) { return 0; }), directSun(in.date, [](DateTime) { return 0; });
    const Shown a = shownBy(core, recalculate(core, coreSun, in));
    const Shown b = shownBy(direct, directRecalculation(direct, directSun, in));
    if (a == b)
      continue;
    same = false;
    std::fprintf(stderr, "The core and the direct evaluation differ at %g:%g%c %g:%g%c on day %g:\n",
                 in.site.latitudeDegrees, in.site.latitudeMinutes, in.site.south ? 'S' : 'N', in.site.longitudeDegrees,
                 in.site.longitudeMinutes, in.site.west ? 'W' : 'E', in.date.days());
    for (std::size_t id = 0; id < a.cells.size(); ++id)
      if (a.cells[id] != b.cells[id])
        std::fprintf(stderr, "  row %zu: %s %s %s %s / %s %s %s %s\n", id, a.cells[id][0].c_str(),
                     a.cells[id][1].c_str(), a.cells[id][2].c_str(), a.cells[id][3].c_str(), b.cells[id][0].c_str(),
                     b.cells[id][1].c_str(), b.cells[id][2].c_str(), b.cells[id][3].c_str());
    for (std::size_t i = 0; i < a.labels.size(); ++i)
      if (a.labels[i] != b.labels[i])
        std::fprintf(stderr, "  label %zu: %s / %s\n", i, a.labels[i].c_str(), b.labels[i].c_str());
  }
  return same;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// CPU seconds per run of the direct evaluation, one figure per repetition.
std::vector<double> directSecondsPerRun;

// A keystroke in the latitude minutes between runs, so that nothing carries
// over from one run to the next.
template <class Recalculation> double timeRuns(benchmark::State &state, Recalculation &&recalculation) {
  SatelliteCatalogue catalogue;
  SunTime sun(DateTime::fromCivil(2009, 3, 17), [](DateTime) { return -180; });
  RecalculationInput in = input(kDefaultSite, 2009, 3, 17, 3);
  const double start = threadSeconds();
  for (auto _ : state) {
    in.site.latitudeMinutes = in.site.latitudeMinutes == 46 ? 47 : 46;
    benchmark::DoNotOptimize(recalculation(catalogue, sun, in));
  }
  return (threadSeconds() - start) / static_cast<double>(state.iterations());
}

void BM_DirectEvaluation180Rows(benchmark::State &state) {
  directSecondsPerRun.push_back(timeRuns(state, directRecalculation));
}
BENCHMARK(BM_DirectEvaluation180Rows)->Unit(benchmark::kMillisecond);

void BM_Recalculate180Rows(benchmark::State &state) {
  const double seconds = timeRuns(state, recalculate);
  if (!directSecondsPerRun.empty()) {
    std::vector<double> direct = directSecondsPerRun;
    std::nth_element(direct.begin(), direct.begin() + direct.size() / 2, direct.end());
    state.counters["speedup"] = direct[direct.size() / 2] / seconds;
  }
}
BENCHMARK(BM_Recalculate180Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  if (!sameTexts()) {
    std::fprintf(stderr, "recalculation_bench: the texts differ; no figures.\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
