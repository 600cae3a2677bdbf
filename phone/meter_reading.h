#pragma once
// One reading of the signal meter as the phone page shows it.

#include "plugins/api/device_signal_details.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvane::phone {

// What the line about the satellite says: nothing yet, the tables awaited,
// the satellite chosen in the window, another one, or a satellite found
// where none was chosen.
enum class SatelliteState { None, Identifying, Selected, Other, Found };

struct MeterReading {
  double seconds = 0; // on the meter's own clock
  int level = 0;      // the gauges, 0 to 100
  int quality = 0;
  std::optional<bool> locked; // where the device says
  std::optional<double> signalDbm;
  std::optional<double> cnrDb;
  QString transponder; // "11727 MHz H 27500 ks/s"
  QString satellite;   // the identification line
  SatelliteState satelliteState = SatelliteState::None;
};

// The lock and the readings in decibels of the status read just made, from
// a plug-in's optional signal-details export; nothing when `details` is null
// or says it has none.
void addSignalDetails(MeterReading &reading, TDVBGetSignalDetails details);
// The same from details already read with the status (none: nothing added).
void addSignalDetails(MeterReading &reading, const std::optional<TSignalDetails> &details);

// The reading as the page's JSON message, with the viewer's own peaks.
QByteArray readingMessage(const MeterReading &reading, int peakLevel, int peakQuality);

} // namespace korvane::phone
