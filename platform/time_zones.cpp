/*
 * Answers time-zone questions through Qt's QTimeZone, looking zones up by their tz name. A name Qt
 * cannot resolve gives an offset of 0 rather than an error. zoneInForceAt prefers the named zone
 * found at the coordinates and otherwise falls back to a fixed offset set by hand.
 */
#include "platform/time_zones.h"

#include "sun/date_time.h"
#include "sun/zone_at_point.h"
#include "sun/zone_table.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

QTimeZone zoneNamed(const std::string &name) { return QTimeZone(QByteArray::fromStdString(name)); }

} // namespace

bool isKnownTimeZone(const std::string &name) { return !name.empty() && zoneNamed(name).isValid(); }

long timeZoneOffsetSeconds(const std::string &name, DateTime utc) {
  const QTimeZone zone = zoneNamed(name);
  if (!zone.isValid())
    return 0;
  // QDateTime takes whole seconds, so a fractional instant is rounded to the nearest one.
  const auto seconds = static_cast<qint64>(std::round(utc.unixSeconds()));
  return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
}

SiteZone zoneInForceAt(double latitudeNorth, double longitudeEast) {
  std::string name(zoneAtPoint(latitudeNorth, longitudeEast));
  if (isKnownTimeZone(name))
    return SiteZone::named(std::move(name));
  // A non-finite longitude counts as 0, and the clamp keeps the offset within ±12 hours. Example:
  // 100 E gives 6.67, which rounds to 7, so 420 minutes; 7.5 E gives 0.5, which rounds away from
  // zero to 60.
  const double lon = std::isfinite(longitudeEast) ? longitudeEast : 0;
  return SiteZone::byHand(static_cast<int>(std::lround(std::clamp(lon, -180.0, 180.0) / 15)) * 60);
}

long siteZoneOffsetSeconds(const SiteZone &zone, DateTime utc) {
  if (zone.setByHand())
    return zone.offsetMinutes * 60L;
  return timeZoneOffsetSeconds(zone.name, utc);
}

std::string tzDataFolder() {
  const QByteArray dir = qgetenv("TZDIR");
  if (dir.isEmpty())
    return kTzDataFolder;
  std::string folder = dir.toStdString();
  if (folder.back() != '/')
    folder += '/';
  return folder;
}

} // namespace korvane
