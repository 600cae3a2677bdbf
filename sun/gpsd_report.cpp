/*
 * Reads one gpsd JSON line into a GpsdReport with Qt's JSON parser. It fills the class and the
 * device count first. For a TPV line it then checks the mode, the position and the altitude in
 * turn, and returns early with whatever is filled when a check fails.
 */
#include "sun/gpsd_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace korvane {
namespace {

// The number a member holds; nothing when it is missing or no number.
std::optional<double> numberOf(const QJsonObject &report, QLatin1StringView name) {
  const QJsonValue value = report.value(name);
  // Any JSON number passes, but a quoted "3" is refused.
  if (!value.isDouble())
    return std::nullopt;
  return value.toDouble();
}

} // namespace

GpsdReport parseGpsdReport(std::string_view line) {
  GpsdReport report;
  QJsonParseError error;
  const QJsonDocument json =
      QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), static_cast<qsizetype>(line.size())), &error);
  if (error.error != QJsonParseError::NoError || !json.isObject())
    return report;
  const QJsonObject o = json.object();
  const QJsonValue reportClass = o.value(QLatin1StringView("class"));
  if (reportClass.isString())
    report.reportClass = reportClass.toString().toStdString();
  const QJsonValue devices = o.value(QLatin1StringView("devices"));
  if (devices.isArray())
    report.deviceCount = static_cast<int>(devices.toArray().size());
  const std::optional<double> mode = numberOf(o, QLatin1StringView("mode"));
  // The mode must equal 0, 1, 2 or 3 exactly, so 2.5 is refused; non-TPV lines stop here with mode
  // 0.
  if (report.reportClass != "TPV" || !mode || (*mode != 0 && *mode != 1 && *mode != 2 && *mode != 3))
    return report;
  report.mode = static_cast<int>(*mode);
  const std::optional<double> lat = numberOf(o, QLatin1StringView("lat")), lon = numberOf(o, QLatin1StringView("lon"));
  // The mode stays recorded even when no fix follows.
  if (report.mode < 2 || !lat || !lon || !(std::fabs(*lat) <= 90) || !(std::fabs(*lon) <= 180))
    return report;
  GpsFix fix;
  fix.latitudeNorth = *lat;
  fix.longitudeEast = *lon;
  fix.mode = report.mode;
  const std::optional<double> altMsl = numberOf(o, QLatin1StringView("altMSL"));
  // "alt" is read only when altMSL is missing or is not a number.
  const std::optional<double> altitude = altMsl ? altMsl : numberOf(o, QLatin1StringView("alt"));
  // A 2D fix drops any altitude sent.
  if (report.mode == 3 && altitude && std::isfinite(*altitude))
    fix.altitudeM = altitude;
  report.fix = fix;
  return report;
}

// Every mode other than 3, including 0 and 1, reads "2d".
std::string fixModeText(int mode) { return mode == 3 ? "3d" : "2d"; }

} // namespace korvane
