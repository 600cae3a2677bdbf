// The IP-geolocation page: its lines and the site read from its marker lines.
//
// Input: the page text. Properties: no line holds a line end; the kept page
// file splits back into the same lines; a site read has known hemispheres
// and lies within the fields' ranges (findings/geolocation/).

#include "fuzz_target.h"
#include "sun/geolocation.h"

KORVANE_FUZZ_TARGET(geolocation) {
  using namespace korvane;
  const std::string page = fuzz::asText(data, size);
  const std::vector<std::string> lines = splitPageLines(page);
  for (const std::string &line : lines)
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  FUZZ_CHECK(splitPageLines(pageFileText(lines)) == lines);

  const GeolocationResult result = parseGeolocationPage(page);
  if (result.error)
    FUZZ_CHECK(result.error->line >= 1 && static_cast<size_t>(result.error->line) <= lines.size());
  if (result.site) {
    FUZZ_CHECK(result.site->latitudeHemisphere == 0 || result.site->latitudeHemisphere == 1);
    FUZZ_CHECK(result.site->longitudeHemisphere == 0 || result.site->longitudeHemisphere == 1);
    FUZZ_CHECK(result.site->latitudeDegrees >= 0 && result.site->latitudeDegrees <= 90);
    FUZZ_CHECK(result.site->longitudeDegrees >= 0 && result.site->longitudeDegrees <= 180);
    FUZZ_CHECK(result.site->latitudeMinutes <= 60 && result.site->longitudeMinutes <= 60);
  }
  return 0;
}
