/*
 * Fills a meter reading from a plug-in's signal details and writes it as the page's compact JSON
 * message. The overload that calls the export hands what it read to the optional overload, so both
 * share one path.
 */
#include "phone/meter_reading.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvane::phone {
namespace {

const char *stateName(SatelliteState s) {
  switch (s) {
  case SatelliteState::Identifying:
    return "identifying";
  case SatelliteState::Selected:
    return "selected";
  case SatelliteState::Other:
    return "other";
  case SatelliteState::Found:
    return "found";
  case SatelliteState::None:
    break;
  }
  return "none";
}

QJsonValue optional(const std::optional<double> &v) { return v ? QJsonValue(*v) : QJsonValue(); }

} // namespace

void addSignalDetails(MeterReading &reading, TDVBGetSignalDetails details) {
  TSignalDetails d{};
  // A zero return from the export means no details, and the reading is left untouched.
  if (details == nullptr || details(&d) == 0)
    return;
  addSignalDetails(reading, std::optional<TSignalDetails>(d));
}

void addSignalDetails(MeterReading &reading, const std::optional<TSignalDetails> &details) {
  if (!details)
    return;
  const TSignalDetails &d = *details;
  reading.locked = d.Locked != 0;
  // Each decibel value is set only when its flag says it is present; otherwise the field keeps
  // whatever it held.
  if (d.HasSignalDbm)
    reading.signalDbm = d.SignalDbm;
  if (d.HasCnrDb)
    reading.cnrDb = d.CnrDb;
}

QByteArray readingMessage(const MeterReading &r, int peakLevel, int peakQuality) {
  QJsonObject o;
  o["type"] = "reading";
  o["t"] = r.seconds;
  o["level"] = r.level;
  o["quality"] = r.quality;
  // An unknown lock is written as JSON null, like the other missing optionals, so every key is
  // always present.
  o["locked"] = r.locked ? QJsonValue(*r.locked) : QJsonValue();
  o["signalDbm"] = optional(r.signalDbm);
  o["cnrDb"] = optional(r.cnrDb);
  o["peakLevel"] = peakLevel;
  o["peakQuality"] = peakQuality;
  o["transponder"] = r.transponder;
  o["satellite"] = r.satellite;
  o["satelliteState"] = stateName(r.satelliteState);
  return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace korvane::phone
