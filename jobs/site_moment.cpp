#include "jobs/site_moment.h"

#include "sun/magnetic_model.h"

namespace korvane {

// No zone source: the component never reads the computer's zone, whose
// place the zone field takes.
SiteMoment::SiteMoment() : sunTime_(DateTime(), {}) {
  sunTime_.setUseSysTimeZone(false);
  sunTime_.setTimeZone(3);
}

const RecalculationResult &SiteMoment::recalculate(const RecalculationInput &input) {
  input_ = input;
  result_ = korvane::recalculate(catalogue_, sunTime_, input_);
  sun_.sunrise = result_.sunrise;
  sun_.sunset = result_.sunset;
  sun_.sunriseAzimuth = result_.sunriseAzimuth;
  sun_.sunsetAzimuth = result_.sunsetAzimuth;
  sun_.visibility = sunTime_.visibility();
  sun_.azimuth = result_.sunAzimuth;
  sun_.declination = magneticDeclination(result_.site, result_.localDateTime);
  return result_;
}

} // namespace korvane
