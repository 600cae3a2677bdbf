#include "platform/time_zones.h"

#include "sun/date_time.h"
#include "sun/zone_table.h"

#include <QDateTime>
#include <QTimeZone>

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
  const auto seconds = static_cast<qint64>(std::round(utc.unixSeconds()));
  return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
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
