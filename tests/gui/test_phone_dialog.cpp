// The Tuner tab's "Phone..." dialog over the simulated device, whose filters
// replay the tables of a transponder at 19.2E: Start serves the page on the
// address chosen with a new token, a phone's socket gets every reading the
// gauges show with the transponder and the identification line, Stop and
// the tab's end close the socket at once.

#include "app/main_window.h"
#include "app/tabs/tuner_tab.h"
#include "app/views/phone_dialog.h"
#include "geometry/satellite_catalogue.h"
#include "gui_support.h"
#include "phone/phone_server.h"
#include "ts_streams.h"
#include "tuner/device_plugin.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QWebSocket>
#include <QtTest>

using namespace korvane;
using namespace korvane::test;

namespace {

// Every call succeeds and does nothing, so the Tuner tab can run its tone with no sound device,
// and callbacks stays at 0.
struct SilentOutput final : AudioOutput {
  bool versionAccepted() override { return true; }
  Status initialise() override { return Status::ok(); }
  Status createStream(ToneState &) override { return Status::ok(); }
  Status play() override { return Status::ok(); }
  void release() override {}
  long callbacks() const override { return 0; }
};

// Listening on port 0 lets the system pick an unused local port. The probe closes when it leaves
// scope, so the returned port is free again for the dialog. Nothing holds it until then.
quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A phone: the page's socket with the token and the page's own Origin,
// keeping the last reading it got.
struct Phone {
  Phone(quint16 port, const QString &token) {
    // The token travels in the query, and the Origin header names the page's own http address on
    // the same port, as a browser showing the served page would send.
    QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/ws?token=%2").arg(port).arg(token)));
    request.setRawHeader("Origin", QString("http://127.0.0.1:%1").arg(port).toUtf8());
    // Only messages of type "reading" replace last, so other messages the server sends leave the
    // latest reading in place.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
      const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
      if (m["type"] == "reading")
        last = m;
    });
    // open is asynchronous: callers wait for ConnectedState before relying on the socket.
    socket.open(request);
  }
  QWebSocket socket;
  QJsonObject last;
};

struct Fixture {
  Fixture() : deviceSettings(settings.open("Korvane")) {
    // Each filter stream of the default transponder is written as Filter_<pid>.dat into the device
    // folder before the device is opened, so the simulated device has the tables to replay.
    for (const auto &[pid, bytes] : ts_streams::filterStreams(ts_streams::Transponder{}))
      writeFile(program.device() / ("Filter_" + std::to_string(pid) + ".dat"), std::string(bytes.begin(), bytes.end()));
    opened = std::make_unique<test::OpenDevice>(program.folder(), "Test");
    opened->into(context);
    context.programFolder = program.folder();
    context.deviceSettings = deviceSettings.get();
    context.messages = &messages;
    tab = std::make_unique<TunerTab>(context);
    tab->setAudioOutput(std::make_unique<SilentOutput>());
    // chosen is a copy kept in the fixture because the tab keeps only its address, which must stay
    // valid as long as the tab does.
    chosen = catalogue.row(7); // 19.2E
    tab->setSatellite(&chosen);
  }
  ~Fixture() {
    // Members are destroyed in reverse order of declaration, so chosen and catalogue would go
    // before tab, which points at chosen. Resetting tab first, then the device, avoids that order.
    tab.reset();
    opened.reset();
  }
  // Opens the dialog and starts the page on 127.0.0.1.
  PhoneDialog *startPage(quint16 port) {
    tab->findChild<QPushButton *>("PhoneButton")->click();
    auto *dialog = tab->findChild<PhoneDialog *>("PhoneDialog");
    auto *addresses = dialog->findChild<QComboBox *>("PhoneAddress");
    addresses->setCurrentIndex(addresses->findData("127.0.0.1"));
    dialog->findChild<QSpinBox *>("PhonePort")->setValue(port);
    dialog->findChild<QPushButton *>("PhoneStart")->click();
    return dialog;
  }

  ProgramCopy program;
  TemporarySettings settings;
  std::unique_ptr<SettingsStore> deviceSettings;
  RecordingMessageBoxes messages;
  std::unique_ptr<test::OpenDevice> opened;
  AppContext context;
  std::unique_ptr<TunerTab> tab;
  SatelliteCatalogue catalogue;
  SatelliteEntry chosen;
};

} // namespace

class PhoneDialogTest : public QObject {
  Q_OBJECT
private slots:
  void startServesEveryReadingAndStopClosesThePhones() {
    Fixture f;
    const quint16 port = freePort();
    PhoneDialog *dialog = f.startPage(port);
    QVERIFY(dialog->isVisible());
    const QString token = f.tab->phoneServer().token();
    // A running server has a 32-character token. The URL box holds one line with it, a QR code is
    // drawn, and Start stays disabled until Stop.
    QCOMPARE(token.size(), 32);
    QCOMPARE(dialog->findChild<QPlainTextEdit *>("PhoneUrls")->toPlainText(),
             QString("http://127.0.0.1:%1/?token=%2").arg(port).arg(token));
    QVERIFY(!dialog->findChild<QLabel *>("PhoneQrCode")->pixmap().isNull());
    QVERIFY(!dialog->findChild<QPushButton *>("PhoneStart")->isEnabled());

    Phone phone(port, token);
    QTRY_COMPARE_WITH_TIMEOUT(phone.socket.state(), QAbstractSocket::ConnectedState, 5000);
    // The state label counts connected phones ("1 of 8") once the socket's handshake has reached
    // the server.
    QTRY_VERIFY2_WITH_TIMEOUT(dialog->findChild<QLabel *>("PhoneState")->text().contains("1 of 8"),
                              qPrintable(dialog->findChild<QLabel *>("PhoneState")->text()), 5000);
    // Setting the tuner makes the gauges read the simulated device, and each reading goes to the
    // phone with the identification line and the transponder.
    f.tab->findChild<QPushButton *>("SetTuner")->click();
    QTRY_COMPARE_WITH_TIMEOUT(phone.last["satellite"].toString(), QString("Satellite: 19.2E, network ASTRA"), 5000);
    QCOMPARE(phone.last["satelliteState"].toString(), QString("selected"));
    QCOMPARE(phone.last["level"].toInt(), 100); // the simulated device's full signal
    QCOMPARE(phone.last["transponder"].toString(), QString("11044 MHz Vertical 44948 ks/s"));

    dialog->findChild<QPushButton *>("PhoneStop")->click();
    // Stop closes the phone's socket within 2 s and the label reports it. A later Start runs with
    // a different token, so the old page's links no longer match.
    QTRY_COMPARE_WITH_TIMEOUT(phone.socket.state(), QAbstractSocket::UnconnectedState, 2000);
    QVERIFY(dialog->findChild<QLabel *>("PhoneState")->text().startsWith("Stopped"));
    dialog->findChild<QPushButton *>("PhoneStart")->click();
    QVERIFY(f.tab->phoneServer().running());
    QVERIFY(f.tab->phoneServer().token() != token); // a new token at each start
  }

  void aPortInUseIsSaidAndNothingRuns() {
    Fixture f;
    QTcpServer taken;
    // Listening on port 0 holds a real port for the whole test, so the dialog's listen on it must
    // fail. The server does not run and Start can be pressed again.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    PhoneDialog *dialog = f.startPage(taken.serverPort());
    QVERIFY(!f.tab->phoneServer().running());
    QVERIFY2(dialog->findChild<QLabel *>("PhoneState")->text().startsWith("Cannot listen on 127.0.0.1 port"),
             qPrintable(dialog->findChild<QLabel *>("PhoneState")->text()));
    QVERIFY(dialog->findChild<QPushButton *>("PhoneStart")->isEnabled());
  }

  void closingTheTabClosesThePhones() {
    Fixture f;
    const quint16 port = freePort();
    f.startPage(port);
    Phone phone(port, f.tab->phoneServer().token());
    QTRY_COMPARE_WITH_TIMEOUT(phone.socket.state(), QAbstractSocket::ConnectedState, 5000);
    // Destroying the tab alone closes the connected phone's socket, without Stop being pressed.
    f.tab.reset();
    QTRY_COMPARE_WITH_TIMEOUT(phone.socket.state(), QAbstractSocket::UnconnectedState, 2000);
  }

  // On a small laptop screen the button sits beside "Set Tuner", both
  // whole and inside the window, and the window keeps the size asked for.
  void thePhoneButtonFitsAt1024By600() {
    WindowFixture w;
    w.window().resize(1024, 600);
    w.show();
    w.window().pages()->setCurrentIndex(4);
    QTest::qWait(100);
    auto *phone = w.find<QPushButton>("PhoneButton");
    // The button takes no room of its own: the window's least size is the
    // same without it.
    const QSize least = w.window().minimumSizeHint();
    phone->hide();
    QCOMPARE(w.window().minimumSizeHint(), least);
    phone->show();
    auto *setTuner = w.find<QPushButton>("SetTuner");
    QVERIFY(phone->isVisible());
    const QRect window = w.window().rect();
    const QRect phoneRect(phone->mapTo(&w.window(), QPoint(0, 0)), phone->size());
    const QRect setTunerRect(setTuner->mapTo(&w.window(), QPoint(0, 0)), setTuner->size());
    QVERIFY(window.contains(phoneRect));
    QVERIFY(window.contains(setTunerRect));
    QVERIFY(!phoneRect.intersects(setTunerRect));
    QVERIFY(phone->width() >= phone->sizeHint().width()); // its text whole
    // Screenshots are written only when KORVANE_SCREENSHOTS names a folder. Otherwise the test
    // ends after the layout checks.
    const QByteArray folder = qgetenv("KORVANE_SCREENSHOTS");
    if (!folder.isEmpty()) {
      QVERIFY(w.window().grab().save(QString(folder) + "/tuner_1024x600.png"));
      phone->click();
      auto *dialog = w.window().findChild<PhoneDialog *>("PhoneDialog");
      auto *addresses = dialog->findChild<QComboBox *>("PhoneAddress");
      addresses->setCurrentIndex(addresses->findData("127.0.0.1"));
      dialog->findChild<QSpinBox *>("PhonePort")->setValue(freePort());
      dialog->findChild<QPushButton *>("PhoneStart")->click();
      // The wait gives the running dialog time to show its addresses and QR code before it is
      // grabbed.
      QTest::qWait(200);
      QVERIFY(dialog->grab().save(QString(folder) + "/phone_dialog.png"));
    }
  }
};

QTEST_MAIN(PhoneDialogTest)
#include "test_phone_dialog.moc"
