// korvane serve: tune, read the signal every 200 ms as the meter does, and
// show it on the phone page for phones on the local network, until
// interrupted. The page's addresses (with their token) are printed one a
// line, the first also as a QR code to scan.

#include "cli/command.h"
#include "cli/device_session.h"
#include "cli/interrupt.h"
#include "cli/option_values.h"
#include "cli/signal_details.h"
#include "phone/phone_server.h"
#include "phone/qr_code.h"
#include "tuner/identify_session.h"
#include "tuner/signal_meter.h"
#include "tuner/tune.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTimer>

#include <unistd.h>

namespace korvane::cli {
namespace {

constexpr int kToneFollowsLevel = 0; // the pitch is the phone's: the level is only read here
constexpr int kInterruptCheckMs = 50;

QString transponderText(const TuneRequest &t) {
  return QStringLiteral("%1 MHz %2 %3 ks/s")
      .arg(t.frequencyKhz / 1000)
      .arg(t.horizontal ? "H" : "V")
      .arg(t.symbolRateSps / 1000);
}

void describeSatellite(const IdentifySession &identify, phone::MeterReading &reading) {
  const ts::Identification &r = identify.result();
  if (r.positionTenthsEast) {
    const QString where = QString::fromStdString(ts::positionText(*r.positionTenthsEast));
    const QString shown = r.source == ts::PositionSource::OriginalNetworkId ? where + " (probable)" : where;
    reading.satellite =
        r.networkName.empty()
            ? QStringLiteral("Satellite: %1").arg(shown)
            : QStringLiteral("Satellite: %1, network %2").arg(shown, QString::fromStdString(r.networkName));
    reading.satelliteState = phone::SatelliteState::Found;
  } else if (identify.state() == IdentifySession::State::Identifying) {
    reading.satellite = QStringLiteral("Identifying...");
    reading.satelliteState = phone::SatelliteState::Identifying;
  } else if (identify.state() == IdentifySession::State::Finished) {
    // Why no satellite was named, in the identification's own words.
    QString why = QString::fromStdString(identify.reason());
    if (why.isEmpty())
      why = QStringLiteral("the transponder's tables name no orbital position");
    reading.satellite = why.left(1).toUpper() + why.mid(1);
    reading.satelliteState = phone::SatelliteState::Found;
  }
}

// An address the page can listen on: every address (0.0.0.0, ::), the
// loopback, or one of this computer's network interfaces.
bool isOwnAddress(const QHostAddress &address) {
  if (address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6 || address.isLoopback())
    return true;
  QHostAddress bare = address;
  bare.setScopeId({});
  for (QHostAddress own : QNetworkInterface::allAddresses()) {
    own.setScopeId({});
    if (own == bare)
      return true;
  }
  return false;
}

} // namespace

CommandOutcome runServe(const ParsedCommand &cmd, CommandContext &ctx) {
  QList<QHostAddress> addresses;
  for (const std::string &text : cmd.bindAddresses) {
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(text)) || !isOwnAddress(address))
      return CommandOutcome::usage("--bind wants IP addresses of this computer, not " + shown(text));
    addresses << address;
  }
  DeviceSession session;
  if (const Status opened = openCommandDevice(session, ctx.programFolder, cmd.device); !opened)
    return CommandOutcome::failed(opened.error);
  const TDVBGetSignalDetails getDetails = signalDetailsFunction(session.module());
  const TuneResult tune = tuneDevice(cmd.tune, session.device());
  if (tune.outcome == TuneOutcome::InvalidInput)
    return CommandOutcome::usage(tune.error);
  if (tune.outcome == TuneOutcome::Refused)
    ctx.err << "korvane: the device refused the tune; the signal is read all the same\n";

  phone::PhoneServer server;
  if (const QString error = server.start(addresses, static_cast<quint16>(cmd.httpPort)); !error.isEmpty())
    return CommandOutcome::failed(error.toStdString());
  const QStringList urls = server.urls();
  for (const QString &url : urls)
    ctx.out << "url: " << url.toStdString() << '\n';
  // Black on white on a terminal, whatever its own colours; plain into a file
  // or a pipe.
  const phone::QrColours colours =
      ::isatty(STDOUT_FILENO) == 1 ? phone::QrColours::BlackOnWhite : phone::QrColours::Plain;
  for (const std::string &line : phone::qrTerminalLines(phone::qrModules(urls.front().toStdString()), colours))
    ctx.out << line << '\n';
  ctx.out << std::flush;
  ctx.err << "korvane: open the address on a phone on the same network (or scan the code); Ctrl+C ends" << std::endl;

  IdentifySession identify; // ends before the device closes
  QElapsedTimer clock;
  clock.start();
  identify.start(session.device(), 0.0);
  const QString transponder = transponderText(cmd.tune);
  ToneState tone; // the tone sounds on the phone, not here

  QEventLoop loop;
  QTimer meter;
  meter.setTimerType(Qt::PreciseTimer);
  meter.setInterval(kSignalTimerMs);
  QObject::connect(&meter, &QTimer::timeout, [&] {
    const SignalMeterStep step = signalTimerTick(session.device(), tone, false, kToneFollowsLevel);
    phone::MeterReading reading;
    reading.seconds = clock.nsecsElapsed() / 1e9;
    reading.level = step.levelGauge;
    reading.quality = step.qualityGauge;
    phone::addSignalDetails(reading, getDetails);
    identify.poll(reading.seconds);
    reading.transponder = transponder;
    describeSatellite(identify, reading);
    server.publish(reading);
  });
  QTimer interruptCheck;
  QObject::connect(&interruptCheck, &QTimer::timeout, [&] {
    if (interrupted())
      loop.quit();
  });
  meter.start();
  interruptCheck.start(kInterruptCheckMs);
  loop.exec();
  server.stop(); // every phone's connection closed before the device
  ctx.err << "korvane: the phone page was stopped" << std::endl;
  return CommandOutcome::done();
}

} // namespace korvane::cli
