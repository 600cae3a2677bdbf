#include "sun/site_zone.h"

#include <cstdio>
#include <cstdlib>

namespace korvane {

std::string utcOffsetText(long offsetSeconds) {
  const long minutes = (offsetSeconds >= 0 ? offsetSeconds + 30 : offsetSeconds - 30) / 60;
  const long magnitude = std::labs(minutes);
  char text[24];
  std::snprintf(text, sizeof text, "UTC%c%02ld:%02ld", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::string zoneLabel(const SiteZone &zone, long offsetSeconds) {
  if (zone.setByHand())
    return utcOffsetText(offsetSeconds);
  return zone.name + " " + utcOffsetText(offsetSeconds);
}

} // namespace korvane
