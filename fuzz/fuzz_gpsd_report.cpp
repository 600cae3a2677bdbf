// One line of gpsd's JSON reports.
//
// Input: the line. Properties: a fix comes only from a TPV report of mode 2
// or 3, its position lies on the globe, and only a 3D fix has an altitude.

#include "fuzz_target.h"
#include "sun/gpsd_report.h"

#include <cmath>

KORVANE_FUZZ_TARGET(gpsd_report) {
  using namespace korvane;
  const GpsdReport report = parseGpsdReport(fuzz::asText(data, size));
  FUZZ_CHECK(report.mode >= 0 && report.mode <= 3);
  FUZZ_CHECK(report.deviceCount >= 0);
  if (report.fix) {
    FUZZ_CHECK(report.reportClass == "TPV");
    FUZZ_CHECK(report.fix->mode == report.mode && report.mode >= 2);
    FUZZ_CHECK(std::fabs(report.fix->latitudeNorth) <= 90 && std::fabs(report.fix->longitudeEast) <= 180);
    FUZZ_CHECK(!report.fix->altitudeM || (report.mode == 3 && std::isfinite(*report.fix->altitudeM)));
  }
  return 0;
}
