// The Tuner tab's "Phone..." button: the signal meter's page for a phone on
// the local network. Every reading the gauges show is pushed to the phones
// watching, with the tuned transponder and the identification line.

#include "app/tabs/tuner_tab.h"

#include "app/views/phone_dialog.h"
#include "phone/phone_server.h"
#include "plugins/api/device_signal_details.h"

#include <QLabel>


namespace korvane {

phone::PhoneServer &TunerTab::phoneServer() {
  if (phoneServer_ == nullptr)
    phoneServer_ = new phone::PhoneServer(this);
  return *phoneServer_;
}

void TunerTab::onPhoneClicked() {
  if (phoneDialog_ == nullptr)
    phoneDialog_ = new PhoneDialog(phoneServer(), this);
  phoneDialog_->show();
  phoneDialog_->raise();
  phoneDialog_->activateWindow();
}

void TunerTab::publishToPhones(int levelGauge, int qualityGauge, const std::optional<TSignalDetails> &details) {
  if (phoneServer_ == nullptr || !phoneServer_->running())
    return;
  phone::MeterReading reading;
  reading.seconds = signalClock_.nsecsElapsed() / 1e9;
  reading.level = levelGauge;
  reading.quality = qualityGauge;
  // A plug-in that reads the frontend itself adds the lock and the readings
  // in decibels of the same status read.
  phone::addSignalDetails(reading, details);
  reading.transponder = tunedTransponder_;
  reading.satellite = identificationLabel_->text();
  reading.satelliteState = static_cast<phone::SatelliteState>(identificationState_);
  phoneServer_->publish(reading);
}

} // namespace korvane
