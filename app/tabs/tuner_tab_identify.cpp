// The Tuner tab's identification line: after each tune the transport
// stream's tables are read through the device's filters, and the line under
// the gauges says which satellite the dish sees, in green when it is the one
// chosen in the window and in amber when it is another; without a position,
// why (the tables damaged, none in the wait, tables that disagree, a device
// that gives no filters). A match plays a short chime once (with the sound
// on) and marks the moment on the signal history.

#include "app/tabs/tuner_tab.h"

#include "app/views/bar_painting.h"
#include "app/views/signal_history_chart.h"
#include "geometry/orbital_position.h"
#include "geometry/satellite_catalogue.h"
#include "geometry/satellite_lookup.h"
#include "phone/meter_reading.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace korvane {
namespace {

const QColor kMatchColour(0, 128, 0);   // green: the satellite chosen
const QColor kOtherColour(255, 191, 0); // amber: another satellite

// Whether a position read from the stream is the chosen row's satellite.
bool isSatellite(int tenthsEast, const SatelliteEntry &row) {
  return sameSatellite(OrbitalPosition::wrapped(tenthsEast), row.position);
}

const SatelliteCatalogue &shippedCatalogue() {
  static const SatelliteCatalogue catalogue;
  return catalogue;
}

QString banner(const QColor &fill) {
  return QString("QLabel { background-color: %1; color: %2; padding: 2px 4px; font-weight: bold; }")
      .arg(fill.name(), textColourOn(fill).name());
}

} // namespace

QLabel *TunerTab::createIdentificationLine(QWidget *parent) {
  identificationLabel_ = new QLabel(parent);
  identificationLabel_->setObjectName("Identification");
  identificationLabel_->setWordWrap(true);
  identificationLabel_->setTextFormat(Qt::PlainText); // names come from the stream: never markup
  identificationLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  identify_ = std::make_unique<IdentifySession>([this] {
    // On a plug-in's thread: the reading is done on the window's.
    QMetaObject::invokeMethod(
        this, [this] { pollIdentification(); }, Qt::QueuedConnection);
  });
  identifyDeadline_ = new QTimer(this);
  identifyDeadline_->setSingleShot(true);
  connect(identifyDeadline_, &QTimer::timeout, this, &TunerTab::pollIdentification);
  return identificationLabel_;
}

void TunerTab::startIdentification() {
  if (shutDown_)
    return;
  identifiedMarked_ = false;
  identify_->start(filters_, signalClock_.nsecsElapsed() / 1e9, identifyWait_);
  if (identify_->state() == IdentifySession::State::Identifying)
    identifyDeadline_->start(static_cast<int>(std::ceil(identifyWait_ * 1000)) + 20);
  showIdentification();
}

void TunerTab::stopIdentification() {
  if (!identify_)
    return;
  identifyDeadline_->stop();
  identify_->stop();
  if (!shutDown_)
    showIdentification();
}

void TunerTab::pollIdentification() {
  if (shutDown_ || identify_->state() != IdentifySession::State::Identifying)
    return;
  const bool changed = identify_->poll(signalClock_.nsecsElapsed() / 1e9);
  if (identify_->state() != IdentifySession::State::Identifying)
    identifyDeadline_->stop();
  if (!changed)
    return;
  showIdentification();
  const ts::Identification &r = identify_->result();
  if (r.positionTenthsEast && !identifiedMarked_) {
    identifiedMarked_ = true;
    history_.mark(identify_->identifiedAt().value_or(signalClock_.nsecsElapsed() / 1e9));
    chart_->update();
    if (satellite_ && isSatellite(*r.positionTenthsEast, *satellite_) && soundCheck_->isChecked())
      playChime();
  }
}

void TunerTab::showIdentification() {
  const IdentifySession &session = *identify_;
  const ts::Identification &r = session.result();
  QString text;
  QString style;
  QStringList details;
  if (session.state() == IdentifySession::State::Idle && !r.positionTenthsEast) {
    text.clear();
  } else if (r.positionTenthsEast) {
    const int position = *r.positionTenthsEast;
    const QString where = QString::fromStdString(ts::positionText(position));
    const bool probable = r.source == ts::PositionSource::OriginalNetworkId;
    const std::vector<int> rows = rowsNearPosition(shippedCatalogue(), position, kSameSatelliteTenths);
    if (satellite_ && !isSatellite(position, *satellite_)) {
      const QString named =
          rows.empty() ? where
                       : tr("%1 (%2)").arg(where, QString::fromStdString(shippedCatalogue().row(rows.front()).name));
      const QString chosen = QString::fromStdString(positionLabel(*satellite_));
      text = probable ? tr("The dish probably sees %1, not %2").arg(named, chosen)
                      : tr("The dish sees %1, not %2").arg(named, chosen);
      style = banner(kOtherColour);
    } else {
      const QString shown = probable ? tr("%1 (probable)").arg(where) : where;
      text = r.networkName.empty() ? tr("Satellite: %1").arg(shown)
                                   : tr("Satellite: %1, network %2").arg(shown, QString::fromStdString(r.networkName));
      if (satellite_)
        style = banner(kMatchColour);
    }
    if (probable)
      details << tr("Position from the original network id %1; no satellite delivery descriptor was found")
                     .arg(*r.originalNetworkId);
    if (r.entriesDisagree)
      details << tr("The network's transport streams name several positions");
    for (const int id : rows)
      details << tr("Catalogue: %1").arg(QString::fromStdString(displayLabel(shippedCatalogue().row(id))));
  } else if (const QString why = QString::fromStdString(session.reason()); !why.isEmpty()) {
    // The session's own words (damage met, no table in the wait, tables
    // that disagree, ...), as a sentence.
    text = why.left(1).toUpper() + why.mid(1);
  } else if (session.state() == IdentifySession::State::Identifying) {
    text = tr("Identifying...");
  }
  if (!r.networkName.empty() || r.networkId)
    details << tr("Network: %1 (id %2)")
                   .arg(QString::fromStdString(r.networkName))
                   .arg(r.networkId ? QString::number(*r.networkId) : tr("unknown"));
  if (r.originalNetworkId || r.transportStreamId)
    details << tr("Original network id %1, transport stream id %2")
                   .arg(r.originalNetworkId ? QString::number(*r.originalNetworkId) : tr("unknown"),
                        r.transportStreamId ? QString::number(*r.transportStreamId) : tr("unknown"));
  if (r.delivery)
    details << tr("This transponder: %1 MHz %2, %3 ks/s, %4 %5 %6")
                   .arg(QString::fromStdString(ts::frequencyMhzText(*r.delivery)), QString(r.delivery->polarization),
                        QString::fromStdString(ts::symbolRateKsText(*r.delivery)),
                        QString::fromStdString(ts::deliverySystemText(*r.delivery)),
                        QString::fromStdString(ts::modulationText(*r.delivery)),
                        QString::fromStdString(ts::fecText(*r.delivery)));
  if (!r.providers.empty()) {
    QStringList providers;
    for (const std::string &p : r.providers)
      providers << QString::fromStdString(p);
    details << tr("Providers: %1").arg(providers.join(", "));
  }
  identificationLabel_->setText(text);
  identificationLabel_->setStyleSheet(style);
  // The same line's kind for the phone page, which colours it alike.
  phone::SatelliteState kind = phone::SatelliteState::Found;
  if (text.isEmpty())
    kind = phone::SatelliteState::None;
  else if (session.state() == IdentifySession::State::Identifying && !r.positionTenthsEast && session.reason().empty())
    kind = phone::SatelliteState::Identifying;
  else if (style == banner(kMatchColour))
    kind = phone::SatelliteState::Selected;
  else if (style == banner(kOtherColour))
    kind = phone::SatelliteState::Other;
  identificationState_ = static_cast<int>(kind);
  // The tip as markup of its own, the stream's names escaped in it.
  QStringList escaped;
  for (const QString &line : details)
    escaped << line.toHtmlEscaped();
  identificationLabel_->setToolTip(details.isEmpty() ? QString() : "<qt>" + escaped.join("<br>") + "</qt>");
  identificationLabel_->setAccessibleDescription(details.join("\n"));
}

void TunerTab::playChime() {
  ++chimeRequests_;
  chimePlaying_ = true;
  setTonePitch(tone_, kIdentifiedChime[0].pitchHz);
  int at = kIdentifiedChime[0].ms;
  for (size_t i = 1; i < std::size(kIdentifiedChime); ++i) {
    QTimer::singleShot(at, this, [this, pitch = kIdentifiedChime[i].pitchHz] { setTonePitch(tone_, pitch); });
    at += kIdentifiedChime[i].ms;
  }
  // Then a moment of silence, until the next reading sets the signal's pitch.
  QTimer::singleShot(at, this, [this] {
    chimePlaying_ = false;
    silenceTone(tone_);
  });
}

} // namespace korvane
