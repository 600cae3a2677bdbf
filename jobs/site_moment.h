#pragma once
// A site and a moment recalculated as the window holds them: the catalogue
// with its computed cells, the sun-time component kept as the window keeps
// it, and the sun at the site. The window keeps one for its whole run and
// recalculates it on every change of a site or clock field; korvane makes one
// for each command from its options.

#include "geometry/recalculation.h"
#include "geometry/satellite_catalogue.h"
#include "sun/sun_events.h"
#include "sun/sun_time.h"

#include <optional>

namespace korvane {

// The sun of the last recalculation, as the "Align dish" group, the compass
// and the installation sheet show it.
struct SiteSun {
  std::optional<long double> sunriseAzimuth, sunsetAzimuth;
  std::optional<double> sunrise, sunset; // times of day; none in polar day or night
  // Why a sunrise or sunset is missing: polar day or polar night.
  SunVisibility visibility = SunVisibility::RisesAndSets;
  long double azimuth = 0; // at the local date-time
  // The magnetic declination at the site (degrees east) on that day; none
  // outside the magnetic model's years or at the poles.
  std::optional<double> declination;
};

class SiteMoment {
public:
  // The catalogue in its display order; the sun-time component with the
  // computer's zone switched off and zone +3 stored, as the window keeps it:
  // every recalculation then gives it the zone field's value.
  SiteMoment();
  SiteMoment(const SiteMoment &) = delete;
  SiteMoment &operator=(const SiteMoment &) = delete;

  // Runs the recalculation cycle for `input` and keeps what it gave.
  const RecalculationResult &recalculate(const RecalculationInput &input);

  SatelliteCatalogue &catalogue() { return catalogue_; }
  const SatelliteCatalogue &catalogue() const { return catalogue_; }
  // The input and the result of the last recalculation.
  const RecalculationInput &input() const { return input_; }
  const RecalculationResult &result() const { return result_; }
  const SunTime &sunTime() const { return sunTime_; }
  const SiteSun &sun() const { return sun_; }

private:
  SatelliteCatalogue catalogue_;
  SunTime sunTime_;
  RecalculationInput input_;
  RecalculationResult result_;
  SiteSun sun_;
};

} // namespace korvane
