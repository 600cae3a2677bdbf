// One recalculation of the whole catalogue, as the window runs it on every
// keystroke in a site or clock field, against a direct evaluation of the same
// rules that searches the sun's day afresh for every row.

#include "geometry/catalogue_angles.h"
#include "geometry/recalculation.h"
#include "sun/date_time.h"
#include "sun/sun_azimuth_time.h"
#include "sun/sun_position.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korvane;

RecalculationInput defaultInput() {
  RecalculationInput in;
  in.date = dateValue(2009, 3, 17);
  in.localTimeOfDay = timeValue(12, 43, 30);
  in.zoneField = 3;
  return in;
}

void BM_Recalculate180Rows(benchmark::State &state) {
  SatelliteCatalogue catalogue;
  TSunTime sun(dateValue(2009, 3, 17), [](double) { return -180; });
  RecalculationInput in = defaultInput();
  for (auto _ : state) {
    in.site.latitudeMinutes = in.site.latitudeMinutes == 46 ? 47 : 46; // a keystroke
    benchmark::DoNotOptimize(recalculate(catalogue, sun, in));
  }
}
BENCHMARK(BM_Recalculate180Rows)->Unit(benchmark::kMillisecond);

// The baseline: every row's sun time searched directly, minute by minute.
void BM_Recalculate180RowsDirect(benchmark::State &state) {
  SatelliteCatalogue catalogue;
  TSunTime sun(dateValue(2009, 3, 17), [](double) { return -180; });
  RecalculationInput in = defaultInput();
  for (auto _ : state) {
    in.site.latitudeMinutes = in.site.latitudeMinutes == 46 ? 47 : 46;
    const TSiteLocation site = siteLocation(in.site);
    const auto angles = applyLookAngles(catalogue, lookSite(in), in.separator);
    for (int id : catalogue.displayOrder()) {
      const auto at = SunAzimuthTime(angles[static_cast<size_t>(id)].azimuth, in.date, site, 3);
      catalogue.setComputedCell(id, kSunTimeCell, at ? sunTimeCellText(*at) : std::string());
    }
    SunTimeFields fields;
    fields.latitudeDegrees = in.site.latitudeDegrees;
    fields.latitudeMinutes = in.site.latitudeMinutes;
    fields.longitudeDegrees = in.site.longitudeDegrees;
    fields.longitudeMinutes = in.site.longitudeMinutes;
    fields.zone = 3;
    fields.date = in.date;
    driveSunTime(sun, fields);
    benchmark::DoNotOptimize(SunAzimuth(sun.Sunrise().value_or(0), site, 3));
    benchmark::DoNotOptimize(SunAzimuth(sun.Sunset().value_or(0), site, 3));
    benchmark::DoNotOptimize(SunAzimuth(in.date + in.localTimeOfDay, site, 3));
  }
}
BENCHMARK(BM_Recalculate180RowsDirect)->Unit(benchmark::kMillisecond);

} // namespace
