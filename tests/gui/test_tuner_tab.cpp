// The Tuner tab over the simulated device "Test" (which accepts every tune and
// reports level 100 and quality 100): tuning, the LNB and device settings,
// the signal gauges, the tone through the real audio output on ALSA's null
// device, the scan, the transponder files and the chart import from a local
// HTTP server.

#include "app/tabs/satellites_tab.h"
#include "transponder_row.h"
#include "app/tabs/tuner_tab.h"
#include "app/views/catalogue_model.h"
#include "app/views/transponder_model.h"
#include "app/widgets/number_edit.h"
#include "file_size_limit.h"
#include "gui_support.h"
#include "tuner/device_plugin.h"
#include "tuner/transponder_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// The tab on its own over a loaded and opened device: the simulated one, or
// one that `prepare` puts into the copy's Device folder first.
struct TabFixture {
  explicit TabFixture(const std::string &device = "Test", const std::function<void(const fs::path &)> &prepare = {})
      : deviceSettings(settings.open("Korvane")) {
    if (prepare)
      prepare(program.device());
    opened = std::make_unique<test::OpenDevice>(program.folder(), device);
    opened->into(context);
    context.programFolder = program.folder();
    context.deviceSettings = deviceSettings.get();
    context.messages = &messages;
    tab = std::make_unique<TunerTab>(context);
    tab->resize(731, 520);
  }
  ~TabFixture() {
    tab.reset();
    opened.reset();
  }
  template <typename T> T *find(const char *name) { return tab->findChild<T *>(name); }
  // A transponder file for `code` with the given lines.
  void writeRows(const std::string &code, const std::vector<std::string> &lines) {
    std::string text = "[DVB]\r\n0=" + std::to_string(lines.size()) + "\r\n";
    for (size_t i = 0; i < lines.size(); ++i)
      text += std::to_string(i + 1) + "=" + lines[i] + "\r\n";
    test::writeFile(program.path() / (code + ".ini"), text);
  }
  const std::vector<Transponder> &rows() { return tab->transponders(); }

  test::ProgramCopy program;
  test::TemporarySettings settings;
  std::unique_ptr<SettingsStore> deviceSettings;
  test::RecordingMessageBoxes messages;
  std::unique_ptr<test::OpenDevice> opened;
  AppContext context;
  std::unique_ptr<TunerTab> tab;
};

using test::row;

// The lines of one transponder of a chart page, as the chart site lays them out.
std::string chartTransponder(const std::string &freqPol, const std::string &system, const std::string &rate) {
  return "<td align=\"center\"><font face=\"Verdana\" size=2><b>" + freqPol + "</b><br>tp 1</font></td>\r\n" +
         "<td>Hot Bird 13B</td>\r\n<td>beam</td>\r\n<td>Europe</td>\r\n<td>" + system + "</td>\r\n" +
         "<td colspan=2><font face=\"Verdana\" size=1>" + rate + "</font></td>\r\n";
}

// Answers every GET on 127.0.0.1 with one fixed response, then closes.
class OnePageServer : public QObject {
public:
  explicit OnePageServer(QByteArray response) : response_(std::move(response)) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      QTcpSocket *socket = server_.nextPendingConnection();
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        request_ += socket->readAll();
        if (!request_.contains("\r\n\r\n"))
          return;
        ++requests;
        socket->write(response_);
        socket->disconnectFromHost();
      });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
  }
  std::string url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
  }
  int requests = 0;

private:
  QTcpServer server_;
  QByteArray response_;
  QByteArray request_;
};

// Accepts every connection and never answers.
class SilentServer : public QObject {
public:
  SilentServer() {
    server.listen(QHostAddress::LocalHost);
    connect(&server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *socket = server.nextPendingConnection())
        socket->setParent(this);
    });
  }
  std::string url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(server.serverPort()) + path;
  }
  QTcpServer server;
};

QByteArray httpResponse(const QByteArray &status, const std::string &body) {
  return "HTTP/1.0 " + status +
         "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(static_cast<qsizetype>(body.size())) +
         "\r\n\r\n" + QByteArray::fromStdString(body);
}

SatelliteEntry hotBird(const std::string &chartPage) {
  SatelliteEntry e;
  e.id = 7;
  e.name = "Hot Bird 13B";
  e.position = *OrbitalPosition::fromTenths(130);
  e.chartPage = chartPage;
  return e;
}

// An ALSA configuration of our own for the audio library in this process.
void useAlsaConfig(const fs::path &file, const std::string &text) {
  test::writeFile(file, text);
  qputenv("ALSA_CONFIG_PATH", QByteArray::fromStdString(file.string()));
}

} // namespace

class TunerTabTest : public QObject {
  Q_OBJECT
private slots:
  void setTunerStartsThePollingAndTheGaugesFollowTheDevice() {
    TabFixture f;
    auto *timer = f.find<QTimer>("SignalTimer");
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 200);
    QCOMPARE(f.find<QProgressBar>("LevelBar")->value(), 1);
    QVERIFY(f.tab->readingStale()); // nothing read yet: "--"
    f.find<QPushButton>("SetTuner")->click();
    QVERIFY(timer->isActive());
    // The tune runs on the device's thread; the button waits for its end.
    QVERIFY(!f.find<QPushButton>("SetTuner")->isEnabled());
    QTRY_VERIFY(f.find<QPushButton>("SetTuner")->isEnabled());
    QTRY_COMPARE(f.find<QProgressBar>("LevelBar")->value(), 100);
    QTRY_COMPARE(f.find<QProgressBar>("QualityBar")->value(), 100);
    QVERIFY(!f.tab->readingStale());
    QCOMPARE(f.find<QProgressBar>("LevelBar")->text(), QString("100%"));
    QVERIFY(f.messages.shown.empty());
  }

  // A device that stops answering (its status call hangs): within a second
  // and a half the gauges are greyed with "--" and the tone is silent; the
  // first reading after it answers again brings them back at once.
  void aReadingOlderThanASecondIsShownAsStale() {
    test::TempFolder folder;
    useAlsaConfig(folder.path() / "asound.conf", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    TabFixture f("Test", [](const fs::path &device) {
      fs::copy_file(test::fixturePlugin("Recording"), device / pluginFileName("Test"),
                    fs::copy_options::overwrite_existing);
    });
    f.find<QCheckBox>("CheckBox1sound")->click();
    auto *level = f.find<QProgressBar>("LevelBar");
    QVERIFY(test::tuneAndWait(*f.tab));
    QTRY_COMPARE(level->value(), 50);
    QTRY_VERIFY(f.tab->tone().Amplitude.load() > 0);
    QVERIFY(!f.tab->readingStale());
    test::writeFile(f.program.device() / "status.txt", "60 40 1 2500");
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(f.tab->readingStale(), 3000);
    QVERIFY2(clock.elapsed() <= 1600, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(level->text(), QString("--"));
    QCOMPARE(f.tab->tone().Amplitude.load(), 0.0);
    // The window answers meanwhile: the call hangs on the device's thread.
    QTest::qWait(10);
    test::writeFile(f.program.device() / "status.txt", "60 40 1");
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->readingStale(), 5000);
    QCOMPARE(level->value(), 60);
    QCOMPARE(level->text(), QString("60%"));
  }

  void lnbTypesFillAndLockTheFields_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("lof1");
    QTest::addColumn<bool>("lof2Shown");
    QTest::addColumn<int>("minMHz");
    QTest::addColumn<int>("maxMHz");
    QTest::newRow("Ku-Band") << ""
                             << "Ku-Band" << false << "9750000" << true << 10700 << 12750;
    QTest::newRow("Circular") << ""
                              << "Circular" << false << "10750000" << false << 11700 << 12750;
    QTest::newRow("C-Band") << ""
                            << "C-Band" << false << "5150000" << false << 3000 << 4200;
    QTest::newRow("Other after C-Band") << "C-Band"
                                        << "Other" << true << "9750000" << true << 10700 << 12750;
  }
  void lnbTypesFillAndLockTheFields() {
    QFETCH(QString, before);
    QFETCH(QString, type);
    TabFixture f;
    auto *list = f.find<QComboBox>("LNBType");
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentText(), QString("Ku-Band"));
    // At start the fields are open and Freq has its design range.
    QVERIFY(f.find<QLineEdit>("Lof1")->isEnabled());
    QCOMPARE(f.tab->settings().freqRange, kFreqDesignRange);
    for (const QString &name : {before, type}) {
      if (name.isEmpty())
        continue;
      list->setCurrentText(name);
      f.tab->onLnbTypeChosen();
    }
    QFETCH(bool, editable);
    QFETCH(QString, lof1);
    QFETCH(bool, lof2Shown);
    QFETCH(int, minMHz);
    QFETCH(int, maxMHz);
    QCOMPARE(f.find<QLineEdit>("Lof1")->isEnabled(), editable);
    QCOMPARE(f.find<QLineEdit>("Lof1")->text(), lof1);
    QVERIFY(!f.find<QLabel>("Lof1Label")->isHidden());
    QCOMPARE(!f.find<QLineEdit>("Lof2")->isHidden(), lof2Shown);
    QCOMPARE(!f.find<QLabel>("Lof2Label")->isHidden(), lof2Shown);
    QCOMPARE(!f.find<QLineEdit>("Switch")->isHidden(), lof2Shown);
    QCOMPARE(f.tab->settings().freqRange, (SpinRange{minMHz, maxMHz}));
    QCOMPARE(f.find<QLineEdit>("Freq")->text(), QString("11044")); // a range change keeps the value
  }

  // Each field's caption names the unit its number is in: 11044 MHz, 44948
  // ksymbols/s, oscillators of 9750000 kHz (9.75 GHz).
  void captionsNameTheUnitsOfTheirFields() {
    TabFixture f;
    const auto captionOf = [&](const char *field) {
      QWidget *w = f.find<QWidget>(field);
      auto *form = qobject_cast<QFormLayout *>(w->parentWidget()->layout());
      auto *label = form != nullptr ? qobject_cast<QLabel *>(form->labelForField(w)) : nullptr;
      return label != nullptr ? label->text() : QString();
    };
    QCOMPARE(captionOf("Freq"), QString("Frequency (MHz):"));
    QCOMPARE(captionOf("symbolrate2"), QString("Symbol rate (ks/s):"));
    QCOMPARE(captionOf("Lof1"), QString("LOF 1 (kHz):"));
    QCOMPARE(captionOf("Lof2"), QString("LOF 2 (kHz):"));
    QCOMPARE(captionOf("Switch"), QString("Switch (kHz):"));
  }

  void theOscillatorFieldsTakeDigitsOnlyAndSetTheBand() {
    TabFixture f;
    auto *lof1 = f.find<QLineEdit>("Lof1");
    f.find<QComboBox>("LNBType")->setCurrentText("Other");
    f.tab->onLnbTypeChosen();
    lof1->selectAll();
    QTest::keyClicks(lof1, "a");
    QCOMPARE(lof1->text(), QString("9750000"));
    QCOMPARE(f.messages.beeps, 1);
    // 5150000 kHz below a 10600000 kHz high band: (5150000 + 950000) div 1000
    // up to (10600000 + 2150000) div 1000.
    // The range follows the oscillator once its text is complete (Enter,
    // leaving, a pause), never a prefix on the way ("5" would be 5 kHz).
    const SpinRange before = f.tab->settings().freqRange;
    QTest::keyClicks(lof1, "5150000");
    QCOMPARE(lof1->text(), QString("5150000"));
    QCOMPARE(f.messages.beeps, 1);
    QCOMPARE(f.tab->settings().freqRange, before);
    QTest::keyClick(lof1, Qt::Key_Return);
    QCOMPARE(f.tab->settings().freqRange, (SpinRange{6100, 12750}));
    // Leaving Freq puts its value into that range.
    auto *freq = f.find<QLineEdit>("Freq");
    freq->setText("5000");
    emit freq->editingFinished();
    QCOMPARE(freq->text(), QString("6100"));
  }

  void theDiseqcModeOpensThePorts() {
    TabFixture f;
    auto *lnb3 = f.find<QRadioButton>("LNB3");
    QVERIFY(!lnb3->isEnabled());
    f.find<QRadioButton>("DiSEq10")->click();
    QVERIFY(lnb3->isEnabled());
    lnb3->click();
    QCOMPARE(f.tab->settings().lnbPort, 3);
    QCOMPARE(f.tab->settings().diseqc, DiSEqCMode::Version10);
    f.find<QRadioButton>("DiSEqNone")->click();
    QVERIFY(!lnb3->isEnabled());
    QCOMPARE(f.tab->settings().lnbPort, 3); // the port is kept
  }

  // The open device, as its plug-in's info record names it, above the list
  // that chooses the next one.
  void theDeviceGroupNamesTheOpenDevice_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("cardSettings"); // the stand-in card's, where there is one
    QTest::addColumn<QString>("shown");
    QTest::newRow("simulated") << "Test"
                               << ""
                               << "Test Device DLL (frontend type not known)";
    QTest::newRow("COM card") << "Tornel2"
                              << ""
                              << "SkyStar-2 (satellite)";
    QTest::newRow("cable card") << "Tornel1"
                                << "frontend = 2\n"
                                << "SkyStar-1 (cable)";
    QTest::newRow("terrestrial card") << "Tornel3"
                                      << "frontend = 3\n"
                                      << "SkyStar-3 (terrestrial)";
  }
  void theDeviceGroupNamesTheOpenDevice() {
    QFETCH(QString, device);
    QFETCH(QString, cardSettings);
    QFETCH(QString, shown);
    TabFixture f(device.toStdString(), [&](const fs::path &folder) {
      for (const char *file : {"ttdvbacc.cfg", "ttlcdacc.cfg"})
        test::writeFile(folder / file, cardSettings.toStdString());
    });
    auto *label = f.find<QLabel>("DeviceInfo");
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), shown);
    QCOMPARE(label->parentWidget(), f.find<QGroupBox>("Device"));
  }

  // "Change" opens the chosen device at once, in place of the simulated
  // one, and stores it for the next start; no box, no restart.
  void changeOpensTheChosenDeviceAtOnceAndStoresIt() {
    TabFixture f;
    QComboBox *devices = f.tab->deviceList();
    QVERIFY(!devices->isEditable());
    QCOMPARE(devices->currentIndex(), 3);
    devices->setCurrentIndex(1);
    QSignalSpy notices(f.tab.get(), &TunerTab::statusMessage);
    QSignalSpy switched(f.tab.get(), &TunerTab::deviceSwitched);
    f.find<QPushButton>("Button15")->click();
    // The device opens on its own thread; the tab says so meanwhile.
    QVERIFY(f.find<QLabel>("DeviceInfo")->text().startsWith("Opening"));
    QVERIFY(switched.wait(5000));
    QCOMPARE(f.deviceSettings->readInt("device"), std::optional<int32_t>(1));
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.tab->deviceOpen());
    QCOMPARE(f.find<QLabel>("DeviceInfo")->text(), QString("SkyStar-2 (satellite)"));
    QVERIFY(!f.find<QWidget>("DeviceProblemBox")->isVisibleTo(f.tab.get()));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices[0][0].toString(), QString("The device \"Tornel2\" is open."));
  }

  void aRowIsTakenIntoTheTunerWithinTheLnbRange() {
    TabFixture f;
    f.writeRows("0130", {"3840,H,27500,34", "11000,L,22000,56", "12000,X,30000,auto"});
    f.tab->loadTransponderFile("0130");
    QCOMPARE(f.rows().size(), size_t(3));
    f.find<QComboBox>("LNBType")->setCurrentText("Ku-Band");
    f.tab->onLnbTypeChosen();
    auto *freq = f.find<QLineEdit>("Freq");
    auto *pol = f.find<QComboBox>("ComboBox2");
    f.tab->onTransponderClicked(3, 0);
    QCOMPARE(freq->text(), QString("10700")); // 3840 MHz is below the Ku band
    QCOMPARE(f.find<QLineEdit>("symbolrate2")->text(), QString("27500"));
    QCOMPARE(pol->currentIndex(), 1);
    pol->setCurrentIndex(0);
    f.tab->onTransponderClicked(0, 1);
    QCOMPARE(pol->currentIndex(), 1); // "L" is tuned as horizontal
    f.tab->onTransponderClicked(0, 2);
    QCOMPARE(freq->text(), QString("12000"));
    QCOMPARE(pol->currentIndex(), 1); // "X" keeps the choice
    // A double-click tunes the row and measures it.
    f.tab->onTransponderDoubleClicked(0, 0);
    QVERIFY(f.find<QTimer>("SignalTimer")->isActive());
    QTRY_COMPARE(f.rows()[0], row(3840, "H", 27500, "34", 100, 100));
    QCOMPARE(f.rows()[1].level, 0);
    QVERIFY(f.messages.shown.empty());
  }

  // An empty list: the scan says there is nothing to scan and where the rows
  // come from, with no satellite chosen and with one whose file holds none.
  void aScanOfAnEmptyListSaysHowToImport() {
    TabFixture f;
    auto *scan = f.find<QPushButton>("Button16");
    scan->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("information"));
    QCOMPARE(f.messages.shown[0].text,
             std::string("There is nothing to scan: no satellite is chosen. Choose one on the Satellites tab, then "
                         "import its transponders with \"Charts transponders\" below the list."));
    const SatelliteEntry satellite = hotBird("http://127.0.0.1:9/hotbird.html");
    f.tab->setSatellite(&satellite);
    f.writeRows("0130", {});
    f.tab->loadTransponderFile("0130");
    scan->click();
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QCOMPARE(f.messages.shown[1].text,
             std::string("There is nothing to scan: the list of Hot Bird 13B holds no transponders. Import them with "
                         "\"Charts transponders\" below the list, which reads the satellite's chart page."));
    QVERIFY(!f.tab->scanRunning());
  }

  void aScanMeasuresEveryRowAndIgnoresASecondScan() {
    TabFixture f;
    f.writeRows("0130", {"11727,V,27500,34", "12604,H,22000,56", "10971,H,29700,23"});
    f.tab->loadTransponderFile("0130");
    auto *scan = f.find<QPushButton>("Button16");
    bool pressedWhileRunning = false;
    QTimer::singleShot(0, [&] {
      pressedWhileRunning = f.tab->scanRunning();
      scan->click(); // returns at once: no scan inside the scan
      pressedWhileRunning = pressedWhileRunning && f.tab->scanRunning();
    });
    scan->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->scanRunning(), 10000); // the scan steps row by row
    QVERIFY(pressedWhileRunning);
    QCOMPARE(f.rows().size(), size_t(3));
    for (const Transponder &r : f.rows()) {
      QCOMPARE(r.level, 100);
      QCOMPARE(r.quality, 100);
    }
    QCOMPARE(f.find<QProgressBar>("LevelBar")->value(), 100);
    QCOMPARE(f.find<QProgressBar>("QualityBar")->value(), 100);
    QVERIFY(f.find<QTimer>("SignalTimer")->isActive());
    QCOMPARE(f.find<QLineEdit>("Freq")->text(), QString("10971")); // the last row was tuned last
    QVERIFY(f.messages.shown.empty());
  }

  // An unattended scan: the card refuses one transponder and a row of the
  // file has no frequency. No message box waits for a click: the rows carry
  // their marks and reasons, in the cells and in the line under the grid as
  // the arrow keys reach them, and the counts are told. The marks follow
  // their rows through a sort; a new scan (now over a single-cable network
  // that cannot carry 12750 MHz) replaces them. Set Tuner by hand still
  // says so in a box when the card refuses.
  void anUnattendedScanMarksTheRowsItCouldNotMeasure() {
    TabFixture f("Tornel2", [](const fs::path &device) {
      test::writeFile(device / "card_adapter.cfg", "fail = SetFrequency(12604000)\n");
    });
    test::writeFile(f.program.path() / "0130.ini",
                    "[DVB]\r\n0=4\r\n1=11727,V,27500,34\r\n2=12604,H,22000,56\r\n4=12750,H,27500,23\r\n");
    f.tab->loadTransponderFile("0130");
    QCOMPARE(f.rows().size(), size_t(4));
    f.tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.tab.get()));
    TransponderModel *model = f.tab->transponderModel();
    auto *grid = f.find<QTableView>("NextGrid1");
    auto *report = f.find<QLabel>("ScanReport");
    QVERIFY(report != nullptr && !report->isVisible());
    QSignalSpy notices(f.tab.get(), &TunerTab::statusMessage);
    const auto place = [&](int freq) {
      for (size_t i = 0; i < f.rows().size(); ++i)
        if (f.rows()[i].frequencyMhz == freq)
          return static_cast<int>(i);
      return -1;
    };
    const auto cell = [&](int freq, int column, int role = Qt::DisplayRole) {
      return model->index(place(freq), column).data(role).toString();
    };
    // A measured row: its readings and no mark; a marked one: "--" and a word
    // in the cells, the reason on hovering and for a screen reader.
    const auto measured = [&](int freq) {
      QVERIFY2(f.rows()[place(freq)].level > 0, qPrintable(QString::number(freq)));
      QCOMPARE(cell(freq, TransponderModel::LevelColumn), QString::number(f.rows()[place(freq)].level));
      QCOMPARE(cell(freq, TransponderModel::ResultColumn), QString());
      QCOMPARE(cell(freq, TransponderModel::FreqColumn, Qt::ToolTipRole), QString());
    };
    const auto marked = [&](int freq, const QString &word, const QString &reason) {
      // No reading of an earlier scan is left for the report to print.
      QCOMPARE(f.rows()[place(freq)].level, 0);
      QCOMPARE(f.rows()[place(freq)].quality, 0);
      for (int column : {TransponderModel::LevelColumn, TransponderModel::QualityColumn})
        QCOMPARE(cell(freq, column), QString("--"));
      QCOMPARE(cell(freq, TransponderModel::ResultColumn), word);
      for (int column : {TransponderModel::FreqColumn, TransponderModel::ResultColumn}) {
        QCOMPARE(cell(freq, column, Qt::ToolTipRole), reason);
        QCOMPARE(cell(freq, column, Qt::AccessibleDescriptionRole), reason);
      }
    };
    size_t historyAtTheEnd = 0;
    QObject::connect(f.tab.get(), &TunerTab::statusMessage, f.tab.get(), [&](const QString &text) {
      if (text.startsWith("Scan finished"))
        historyAtTheEnd = f.tab->signalHistory().samples().size();
    });
    const auto scan = [&] {
      f.find<QPushButton>("Button16")->click();
      QTRY_VERIFY_WITH_TIMEOUT(!f.tab->scanRunning(), 10000);
    };

    scan();
    QVERIFY(f.messages.shown.empty());
    measured(11727);
    measured(12750);
    marked(12604, "refused", "refused by the device");
    marked(0, "skipped", "skipped: the row has no frequency");
    // Only the two readings joined the history, not the marks (the meter,
    // on again after the scan, adds its own from then on).
    QCOMPARE(historyAtTheEnd, size_t(2));
    const QString counts = "Scan finished: 2 measured, 1 refused, 1 skipped";
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toString(), counts);
    QVERIFY(report->isVisible());
    QCOMPARE(report->text(), counts);
    // The arrow keys walk the rows; the line says what became of each.
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, TransponderModel::FreqColumn));
    QCOMPARE(report->text(), counts);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(report->text(), QString("Row 2 (12604 MHz) — refused by the device"));
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(report->text(), QString("Row 3 — skipped: the row has no frequency"));
    // Sorted by frequency, each mark stays with its row.
    f.tab->onGridHeaderClicked(TransponderModel::FreqColumn);
    QCOMPARE(place(0), 0);
    marked(12604, "refused", "refused by the device");
    marked(0, "skipped", "skipped: the row has no frequency");
    measured(12750);

    // The same refusal by hand is told at once, in a box.
    f.find<QLineEdit>("Freq")->setText("12604");
    QVERIFY(test::tuneAndWait(*f.tab));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].text, std::string("Please insert a valid parameters!"));

    f.find<QComboBox>("SingleCable")->setCurrentIndex(2); // EN 50607
    scan();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    measured(12604);
    measured(11727);
    marked(0, "skipped", "skipped: the row has no frequency");
    const QString reason = cell(12750, TransponderModel::FreqColumn, Qt::ToolTipRole);
    QVERIFY2(reason.startsWith("not tuned: EN 50607 cannot reach the transponder's intermediate frequency of 2150 MHz"),
             qPrintable(reason));
    marked(12750, "refused", reason);
    QCOMPARE(notices.last()[0].toString(), counts);
    // New rows: nothing of this scan is left to tell.
    f.tab->loadTransponderFile("0130");
    QVERIFY(!report->isVisible());
    QCOMPARE(cell(12604, TransponderModel::ResultColumn), QString());
  }

  // A card whose status call reports bytes beyond 0..100 (a byte cannot be
  // negative: -1 arrives as 255) with any result: the gauges and their texts,
  // the grid's cells after a scan and after a double-click, and the signal
  // history all stay within 0..100, and nobody is told of a fault.
  void aStatusBeyondItsRangeIsShownWithinIt_data() {
    QTest::addColumn<QString>("status"); // level, quality, result
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("quality");
    QTest::newRow("level 250") << "250 40 1" << 100 << 40;
    QTest::newRow("quality 101, error result") << "50 101 -5" << 50 << 100;
    QTest::newRow("-1 in both bytes") << "-1 -1 -1" << 100 << 100;
    QTest::newRow("nothing, result 7") << "0 0 7" << 0 << 0;
  }

  void aStatusBeyondItsRangeIsShownWithinIt() {
    QFETCH(QString, status);
    QFETCH(int, level);
    QFETCH(int, quality);
    TabFixture f("Garbage", [&](const fs::path &device) {
      fs::copy_file(test::fixturePlugin("Recording"), device / pluginFileName("Garbage"));
      test::writeFile(device / "status.txt", status.toStdString());
    });
    auto *levelBar = f.find<QProgressBar>("LevelBar");
    auto *qualityBar = f.find<QProgressBar>("QualityBar");
    const auto shownWithinRange = [&] {
      QCOMPARE(levelBar->value(), level);
      QCOMPARE(qualityBar->value(), quality);
      QCOMPARE(levelBar->text(), QString::number(level) + "%");
      QCOMPARE(qualityBar->text(), QString::number(quality) + "%");
      QAbstractItemModel *grid = f.find<QTableView>("NextGrid1")->model();
      for (int r = 0; r < grid->rowCount(); ++r) {
        QCOMPARE(grid->index(r, TransponderModel::LevelColumn).data().toInt(), level);
        QCOMPARE(grid->index(r, TransponderModel::QualityColumn).data().toInt(), quality);
      }
      for (const SignalSample &s : f.tab->signalHistory().samples()) {
        QCOMPARE(s.level, level);
        QCOMPARE(s.quality, quality);
      }
    };
    f.writeRows("0130", {"11727,V,27500,34", "12604,H,22000,56"});
    f.tab->loadTransponderFile("0130");
    f.find<QPushButton>("Button16")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->scanRunning(), 10000);
    shownWithinRange();
    f.tab->onTransponderDoubleClicked(0, 1);
    shownWithinRange();
    // The double-click's tune started the polling: a tick's reading too.
    const size_t readings = f.tab->signalHistory().samples().size();
    QCOMPARE(readings, size_t(3));
    QTRY_VERIFY(f.tab->signalHistory().samples().size() > readings);
    shownWithinRange();
    QVERIFY(f.messages.shown.empty());
  }

  void newRowsDuringAScanStopIt() {
    TabFixture f;
    f.writeRows("0130", {"11727,V,27500,34", "12604,H,22000,56", "10971,H,29700,23"});
    f.writeRows("0192", {"11362,H,22000,23"});
    f.tab->loadTransponderFile("0130");
    QTimer::singleShot(0, [&] { f.tab->loadTransponderFile("0192"); });
    f.find<QPushButton>("Button16")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->scanRunning(), 10000);
    // The new satellite's rows stay unmeasured.
    QCOMPARE(f.rows(), (std::vector<Transponder>{row(11362, "H", 22000, "23")}));
    // A position without a file shows an empty grid.
    f.tab->loadTransponderFile("1800");
    QVERIFY(f.rows().empty());
  }

  void theToneIsPlayedThroughTheNullSoundDevice() {
    test::TempFolder folder;
    useAlsaConfig(folder.path() / "asound.conf", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    TabFixture f;
    auto *sound = f.find<QCheckBox>("CheckBox1sound");
    auto *list = f.find<QComboBox>("ComboBox3");
    QVERIFY(!list->isEnabled());
    sound->click();
    QVERIFY(list->isEnabled());
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown[0].text.c_str());
    // Silent until the first tick, then 10 x level (100) Hz at full amplitude.
    QTRY_VERIFY(f.tab->audioOutput()->callbacks() > 0);
    QCOMPARE(f.tab->tone().Amplitude.load(), 0.0);
    f.find<QPushButton>("SetTuner")->click();
    QTRY_COMPARE(f.tab->tone().Amplitude.load(), 32767.0);
    QCOMPARE(f.tab->tone().Step.load(), 1000.0);
    // The stream keeps pulling samples: the phase moves on from its reset.
    const long before = f.tab->audioOutput()->callbacks();
    QTRY_VERIFY(f.tab->audioOutput()->callbacks() > before);
    QTRY_VERIFY(f.tab->tone().Phase.load() > 0.0);
    sound->click();
    QVERIFY(!list->isEnabled());
    const long stopped = f.tab->audioOutput()->callbacks();
    QTest::qWait(50);
    QCOMPARE(f.tab->audioOutput()->callbacks(), stopped);
  }

  // No sound card: the message says in words what the sound system said,
  // with its own text and code, and Sound goes off again; a second try asks
  // the sound system anew.
  void aMissingSoundDeviceIsToldInWordsAndUnticksSound() {
    test::TempFolder folder;
    useAlsaConfig(folder.path() / "asound.conf", "pcm.!default { type hw card 99 }\n");
    TabFixture f;
    auto *sound = f.find<QCheckBox>("CheckBox1sound");
    for (int attempt = 0; attempt < 2; ++attempt) {
      f.messages.shown.clear();
      sound->click();
      QCOMPARE(f.messages.shown.size(), size_t(1));
      const std::string &text = f.messages.shown[0].text;
      QCOMPARE(f.messages.shown[0].kind, std::string("error"));
      QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
      QVERIFY2(text.rfind("The sound output could not be opened: ", 0) == 0, text.c_str());
      // The meaning in words, then PortAudio's own text and code.
      QVERIFY2(QRegularExpression("^[^:]+: [a-z][^(]+ \\(PortAudio: [^,]+, error code -\\d+\\)\\.\n\n")
                   .match(QString::fromStdString(text))
                   .hasMatch(),
               text.c_str());
      QVERIFY2(text.find("Sound is switched off.") != std::string::npos, text.c_str());
      QVERIFY(!sound->isChecked());
      QVERIFY(!f.find<QComboBox>("ComboBox3")->isEnabled());
    }
  }

  void anAudioLibraryOfAnotherVersionIsRefused() {
    // No other library version is installed here: this output only says so.
    struct OtherVersion final : AudioOutput {
      bool versionAccepted() override { return false; }
      Status initialise() override { return ++calls, Status::ok(); }
      Status createStream(ToneState &) override { return ++calls, Status::ok(); }
      Status play() override { return ++calls, Status::ok(); }
      void release() override {}
      long callbacks() const override { return 0; }
      int calls = 0;
    };
    TabFixture f;
    auto output = std::make_unique<OtherVersion>();
    OtherVersion *seen = output.get();
    f.tab->setAudioOutput(std::move(output));
    QSignalSpy quit(f.tab.get(), &TunerTab::quitRequested);
    f.find<QCheckBox>("CheckBox1sound")->click();
    QCOMPARE(quit.count(), 1);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QCOMPARE(f.messages.shown[0].text, std::string("An incorrect version of BASS.DLL was loaded"));
    QCOMPARE(f.messages.shown[0].caption, std::string());
    QCOMPARE(seen->calls, 0);
  }

  void importWritesTheChartRowsAndShowsThem() {
    const std::string page = "<html><table>\r\n" + chartTransponder("11727 V", "DVB-S", "27500-3/4") +
                             chartTransponder("12015 H", "DVB-S2", "29900-2/3") + "</table></html>\r\n";
    OnePageServer server(httpResponse("200 OK", page));
    TabFixture f;
    QCOMPARE(f.find<QPushButton>("Button17")->text(), QString("Charts transponders"));
    // Nothing to download before a satellite is chosen.
    f.find<QPushButton>("Button17")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->importRunning(), 10000); // the page comes in the background
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].text, std::string("Please select satellite first"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
    QCOMPARE(server.requests, 0);
    f.messages.shown.clear();
    const SatelliteEntry satellite = hotBird(server.url("/hotbird.html"));
    f.tab->setSatellite(&satellite);
    QCOMPARE(f.find<QGroupBox>("GroupBox4")->title(), QString("Hot Bird 13B transponders"));
    // The import is stamped with the window's clock, not the computer's: 13
    // December 2026, 14:30 local time.
    f.context.readClock = [] {
      SystemClockReading r;
      r.nowLocal = DateTime::fromCivil(2026, 12, 13, 14, 30);
      r.nowUtc = r.nowLocal.utcFromLocal(1);
      r.zoneOffsetSeconds = 3600;
      return r;
    };
    QSignalSpy panels(f.tab.get(), &TunerTab::statusPanelText);
    f.find<QPushButton>("Button17")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->importRunning(), 10000); // the page comes in the background
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown[0].text.c_str());
    QCOMPARE(server.requests, 1);
    QCOMPARE(panels.first(), (QList<QVariant>{2, QString("Downloading html")}));
    const std::vector<Transponder> expected{row(11727, "V", 27500, "34"), row(12015, "H", 29900, "23,S2")};
    QCOMPARE(f.rows(), expected);
    // The grid shows the code rates with their stroke; rows and file keep
    // the imported text.
    const QAbstractItemModel *grid = f.find<QTableView>("NextGrid1")->model();
    QCOMPARE(grid->index(0, TransponderModel::FecColumn).data().toString(), QString("3/4"));
    QCOMPARE(grid->index(1, TransponderModel::FecColumn).data().toString(), QString("2/3 S2"));
    const fs::path file = f.program.path() / "0130.ini";
    QCOMPARE(*loadTransponderFile(file.string()), expected);
    const std::string text = test::readFile(file);
    // Section by section, in the order the import writes them.
    size_t at = 0;
    for (const char *line : {"[SATTYPE]", "1=0130", "2=Hot Bird 13B", "[DVB]", "0=2", "1=11727,V,27500,34",
                             "2=12015,H,29900,23,S2", "[UPDATE]", "2=https://www.example.org/korvane/"}) {
      at = text.find(std::string(line) + "\r\n", at);
      QVERIFY2(at != std::string::npos, line);
    }
    // The date in the user's short format, and the day number counting days
    // from 2000-01-05, the time of day rounded in: an afternoon import counts
    // the next day.
    const QDate today(2026, 12, 13);
    const std::string dateLine =
        "[UPDATE]\r\n0=" + QLocale::system().toString(today, QLocale::ShortFormat).toStdString();
    QVERIFY2(text.find(dateLine) != std::string::npos, dateLine.c_str());
    const size_t day = text.find("\r\n1=", text.find("[UPDATE]"));
    QVERIFY(day != std::string::npos);
    const long long expectedDay = QDate(2000, 1, 5).daysTo(today) + 1;
    QCOMPARE(std::stoll(text.substr(day + 4)), expectedDay);
  }

  // "Import from file..." takes any list the program reads, told by what it
  // holds; "From the system's tables" merges the scan tables of the
  // position. Entries that make no sense are named; a failed import keeps
  // the grid and the file.
  void importFromAListFileOrTheSystemsTables() {
    TabFixture f;
    test::ListFilePicks picks;
    f.context.listFiles = &picks;
    const SatelliteEntry satellite = hotBird("http://127.0.0.1:9/hotbird.html");
    f.tab->setSatellite(&satellite);
    const fs::path file = f.program.path() / "0130.ini";
    // A list is read off the window's thread: the click returns while it is
    // read, and the buttons wait for it.
    const auto importAndWait = [&](const char *button) {
      f.find<QPushButton>(button)->click();
      QVERIFY(f.tab->importRunning());
      QVERIFY(!f.find<QPushButton>("Button16")->isEnabled());
      QTRY_VERIFY(!f.tab->importRunning());
    };

    // A cancelled dialog changes nothing.
    f.find<QPushButton>("ImportFromFile")->click();
    QCOMPARE(picks.asked, 1);
    QVERIFY(!fs::exists(file));

    // Two channels of one transponder, one of another satellite and one whose
    // frequency is given in kHz where VDR writes MHz.
    const fs::path conf = f.program.path() / "my list.txt";
    test::writeFile(conf, "One;T:11727:VC34M2O35S0:S13.0E:27500:1:2:0:0:1:1:1:0\n"
                          "Two;T:11727:VC34M2O35S0:S13.0E:27500:3:4:0:0:2:1:1:0\n"
                          "Far;T:11000:HC56M2O35S0:S19.2E:27500:5:6:0:0:3:1:1:0\n"
                          "Odd;T:12015000:HC23M5O35S1:S13.0E:29900:7:8:0:0:4:1:1:0\n");
    picks.file = conf.string();
    importAndWait("ImportFromFile");
    QCOMPARE(f.rows(), std::vector<Transponder>{row(11727, "V", 27500, "34")});
    QCOMPARE(*loadTransponderFile(file.string()), f.rows());
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("information"));
    QVERIFY2(f.messages.shown[0].text.find("line 4") != std::string::npos, f.messages.shown[0].text.c_str());

    // A file that is no list: an error, and the file stays.
    const std::string kept = test::readFile(file);
    test::writeFile(conf, "just some words\n");
    f.messages.shown.clear();
    importAndWait("ImportFromFile");
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QCOMPARE(test::readFile(file), kept);
    QCOMPARE(f.rows().size(), size_t(1));

    // A receiver's list whose markup breaks off inside the tag opened on its
    // third line: the reader's words, naming the file and that line, reach
    // the message box as they are; the file stays.
    test::writeFile(conf, "<satellites>\n<sat name=\"x\" position=\"130\">\n<transponder frequency=\"1");
    f.messages.shown.clear();
    importAndWait("ImportFromFile");
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].text, std::string("Cannot read my list.txt: the markup breaks off at line 3"));
    QCOMPARE(test::readFile(file), kept);
    QCOMPARE(f.rows().size(), size_t(1));

    // The system's tables: both files of 13.0E, not the one of 113.0E.
    const fs::path tables = f.program.path() / "dvb-s";
    fs::create_directory(tables);
    test::writeFile(tables / "Test-13B-13.0E", "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = 10971000\n"
                                               "\tPOLARIZATION = HORIZONTAL\n\tSYMBOL_RATE = 29700000\n"
                                               "\tINNER_FEC = 2/3\n");
    test::writeFile(tables / "Test-13C-13.0E", "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS2\n\tFREQUENCY = 12015000\n"
                                               "\tPOLARIZATION = HORIZONTAL\n\tSYMBOL_RATE = 29900000\n"
                                               "\tINNER_FEC = 3/4\n");
    test::writeFile(tables / "Far-113.0E", "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n\tFREQUENCY = 12500000\n"
                                           "\tPOLARIZATION = VERTICAL\n\tSYMBOL_RATE = 27500000\n");
    f.tab->setScanTableFolder(tables.string());
    QVERIFY(f.find<QPushButton>("ImportFromSystemTables")->isEnabled());
    // Esc while they are read drops what was read: the grid and the file stay.
    f.messages.shown.clear();
    f.find<QPushButton>("ImportFromSystemTables")->click();
    QVERIFY(f.tab->importRunning());
    const QList<QShortcut *> escapes = f.tab->window()->findChildren<QShortcut *>();
    QVERIFY(!escapes.isEmpty());
    emit escapes.back()->activated();
    QTRY_VERIFY(!f.tab->importRunning());
    QCOMPARE(f.rows().size(), size_t(1));
    QCOMPARE(test::readFile(file), kept);
    QVERIFY(f.messages.shown.empty());
    importAndWait("ImportFromSystemTables");
    QVERIFY(f.messages.shown.empty());
    const std::vector<Transponder> merged{row(10971, "H", 29700, "23"), row(12015, "H", 29900, "34,S2")};
    QCOMPARE(f.rows(), merged);
    QCOMPARE(*loadTransponderFile(file.string()), merged);

    // Without the tables the button is off and says where they come from.
    f.tab->setScanTableFolder((f.program.path() / "none").string());
    QVERIFY(!f.find<QPushButton>("ImportFromSystemTables")->isEnabled());
    QVERIFY(f.find<QPushButton>("ImportFromSystemTables")->toolTip().contains("dtv-scan-tables"));
  }

  void aFailedDownloadOrWriteKeepsWhatWasThere() {
    TabFixture f;
    f.writeRows("0192", {"11362,H,22000,23"});
    f.writeRows("0130", {"10971,H,29700,23"});
    const fs::path file = f.program.path() / "0130.ini";
    const std::string before = test::readFile(file);
    f.tab->loadTransponderFile("0192");
    // An error status, and a page cut off after its first transponder (the
    // server closes before the length it announced).
    const std::string page = chartTransponder("11727 V", "DVB-S", "27500-3/4");
    const QByteArray cutOff = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              QByteArray::number(static_cast<qsizetype>(page.size() * 10)) + "\r\n\r\n" +
                              QByteArray::fromStdString(page);
    for (const QByteArray &response : {httpResponse("404 Not Found", "<html>gone</html>"), cutOff}) {
      OnePageServer server(response);
      const SatelliteEntry satellite = hotBird(server.url("/hotbird.html"));
      f.tab->setSatellite(&satellite);
      f.messages.shown.clear();
      QSignalSpy panels(f.tab.get(), &TunerTab::statusPanelText);
      f.find<QPushButton>("Button17")->click();
      QTRY_VERIFY_WITH_TIMEOUT(!f.tab->importRunning(), 10000); // the page comes in the background
      QCOMPARE(server.requests, 1);
      QCOMPARE(f.messages.shown.size(), size_t(1));
      QCOMPARE(f.messages.shown[0].kind, std::string("error"));
      // The progress is over: the status bar no longer counts bytes.
      QVERIFY(panels.size() >= 2);
      QCOMPARE(panels[panels.size() - 2], QVariantList({1, QString(" ")}));
      QCOMPARE(panels.last(), QVariantList({2, QString("Failed")}));
      QCOMPARE(test::readFile(file), before);
      QCOMPARE(f.rows(), (std::vector<Transponder>{row(11362, "H", 22000, "23")}));
    }
    QVERIFY2(f.messages.shown[0].text.find("broke off") != std::string::npos, f.messages.shown[0].text.c_str());
    fs::remove(file);

    // A file that cannot be written: the rows are shown, the error names it.
    OnePageServer good(httpResponse("200 OK", chartTransponder("11727 V", "DVB-S", "27500-3/4")));
    const SatelliteEntry reachable = hotBird(good.url("/hotbird.html"));
    f.tab->setSatellite(&reachable);
    f.messages.shown.clear();
    {
      const test::FileSizeLimit full(4); // the new file cannot be written whole
      f.find<QPushButton>("Button17")->click();
      QTRY_VERIFY_WITH_TIMEOUT(!f.tab->importRunning(), 10000); // the page comes in the background
    }
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].text, "Unable to write to " + file.string() + ": File too large");
    QVERIFY(!fs::exists(file));
    QCOMPARE(f.rows(), (std::vector<Transponder>{row(11727, "V", 27500, "34")}));
  }

  void aDoubleClickStoresOnlyTheReadingOfItsOwnTune() {
    TabFixture f;
    f.writeRows("0130", {"11727,V,27500,34", "12604,H,22000,56"});
    f.tab->loadTransponderFile("0130");
    // A pasted letter in Switch stops a DiSEqC 1.0 tune before the device
    // hears of it: the row keeps its old numbers.
    f.find<QRadioButton>("DiSEq10")->click();
    f.find<QLineEdit>("Switch")->setText("1170000O");
    f.tab->onTransponderDoubleClicked(1, 0);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].text, std::string("'1170000O' is not a valid integer value"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
    QCOMPARE(f.rows()[0], row(11727, "V", 27500, "34"));
    QVERIFY(f.find<QPushButton>("SetTuner")->isEnabled());
    // Once the text is a number again the same double-click measures the row.
    f.find<QLineEdit>("Switch")->setText("11700000");
    f.tab->onTransponderDoubleClicked(1, 0);
    QTRY_COMPARE(f.rows()[0], row(11727, "V", 27500, "34", 100, 100));
    QCOMPARE(f.messages.shown.size(), size_t(1));
  }

  void theListsOwnEntriesGiveThePolarization() {
    TabFixture f;
    auto *pol = f.find<QComboBox>("ComboBox2");
    // The entries as a translation shows them.
    pol->setItemText(0, "Senkrecht");
    pol->setItemText(1, "Waagerecht");
    for (int index : {0, 1, 0}) {
      pol->setCurrentIndex(index);
      QCOMPARE(f.tab->settings().polarizationIndex, index);
    }
    const std::pair<const char *, int> typed[] = {{"waagerecht", 1}, {"SENKRECHT", 0}, {"Vertical", -1}, {"", -1}};
    for (const auto &[text, index] : typed) {
      pol->setEditText(text);
      QCOMPARE(f.tab->settings().polarizationIndex, index);
    }
    // A row's letter picks the entry by its place.
    f.writeRows("0130", {"11727,V,27500,34", "12604,H,22000,56"});
    f.tab->loadTransponderFile("0130");
    f.tab->onTransponderClicked(0, 1);
    QCOMPARE(pol->currentText(), QString("Waagerecht"));
    f.tab->onTransponderClicked(0, 0);
    QCOMPARE(pol->currentText(), QString("Senkrecht"));
    QCOMPARE(f.tab->settings().polarizationIndex, 0);
  }

  // Tab leaves the grid from any cell instead of walking every cell first;
  // the arrows still move within it.
  void tabLeavesTheGrid() {
    TabFixture f;
    f.tab->show();
    f.writeRows("0130", {"11727,V,27500,34", "12604,H,22000,56"});
    f.tab->loadTransponderFile("0130");
    auto *grid = f.find<QTableView>("NextGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentIndex().column(), 1);
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(!grid->hasFocus());
  }

  void aReadingStillWaitingWhenTheScanStartsIsDropped() {
    TabFixture f;
    f.writeRows("0130", {"11727,V,27500,34", "12604,H,22000,56", "10971,H,29700,23"});
    f.tab->loadTransponderFile("0130");
    // The meter is on and the device's thread has taken its first reading,
    // which has not reached the window yet when the scan starts.
    size_t atEnd = 0;
    QObject::connect(f.tab.get(), &TunerTab::statusMessage, f.tab.get(), [&](const QString &text) {
      if (text.startsWith("Scan finished"))
        atEnd = f.tab->signalHistory().samples().size();
    });
    QVERIFY(f.tab->onSetTunerClicked());
    f.find<QPushButton>("Button16")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->scanRunning(), 10000);
    // Only the three rows' readings reached the gauges and the history.
    QCOMPARE(atEnd, size_t(3));
  }

  void leavingFreqPutsItIntoTheBandEvenUnchanged() {
    TabFixture f;
    f.tab->show();
    QVERIFY(QTest::qWaitForWindowActive(f.tab.get()));
    auto *freq = f.find<QLineEdit>("Freq");
    auto *rate = f.find<QLineEdit>("symbolrate2");
    freq->setFocus();
    QTRY_VERIFY(freq->hasFocus());
    f.find<QComboBox>("LNBType")->setCurrentText("C-Band");
    f.tab->onLnbTypeChosen();
    QCOMPARE(freq->text(), QString("11044")); // a new range leaves the value
    QTest::keyClick(freq, Qt::Key_Tab);
    QTRY_VERIFY(!freq->hasFocus());
    QCOMPARE(freq->text(), QString("4200"));
    // The symbol rate is kept in its range the same way.
    rate->setText("200000");
    rate->setFocus();
    QTRY_VERIFY(rate->hasFocus());
    QTest::keyClick(rate, Qt::Key_Tab);
    QTRY_VERIFY(!rate->hasFocus());
    QCOMPARE(rate->text(), QString("100000"));
  }

  void theFreqAndSymbolHeadersSortTheRowsAndTheScanFollows() {
    TabFixture f;
    f.writeRows("0130", {"11727,V,27500,34", "10971,H,29700,23", "12604,H,22000,56", "11727,H,22000,78"});
    f.tab->loadTransponderFile("0130");
    f.tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.tab.get()));
    auto *header = f.find<QTableView>("NextGrid1")->horizontalHeader();
    auto clickHeader = [&](int column) {
      QTest::mouseClick(
          header->viewport(), Qt::LeftButton, {},
          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    auto freqs = [&] {
      std::vector<int> out;
      for (const Transponder &t : f.rows())
        out.push_back(t.frequencyMhz);
      return out;
    };
    auto arrow = [&] { return std::pair(header->sortIndicatorSection(), header->sortIndicatorOrder()); };
    QCOMPARE(arrow(), std::pair(1, Qt::AscendingOrder)); // the grid's mark, rows as in the file
    QCOMPARE(freqs(), (std::vector<int>{11727, 10971, 12604, 11727}));
    clickHeader(1);
    QCOMPARE(freqs(), (std::vector<int>{10971, 11727, 11727, 12604}));
    QCOMPARE(f.rows()[1].polarization, Polarization::Vertical); // equal numbers keep their order
    clickHeader(1);
    QCOMPARE(freqs(), (std::vector<int>{12604, 11727, 11727, 10971}));
    QCOMPARE(arrow(), std::pair(1, Qt::DescendingOrder));
    clickHeader(2);
    QCOMPARE(freqs(), (std::vector<int>{12604, 11727, 11727, 10971}));
    QCOMPARE(f.rows()[1].polarization, Polarization::Horizontal); // 22000 before 27500
    QCOMPARE(arrow(), std::pair(2, Qt::AscendingOrder));
    clickHeader(3); // Polarization does not sort, and the arrow stays
    QCOMPARE(freqs(), (std::vector<int>{12604, 11727, 11727, 10971}));
    QCOMPARE(arrow(), std::pair(2, Qt::AscendingOrder));
    // The scan goes down the grid as shown: the last row is tuned last.
    f.find<QPushButton>("Button16")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.tab->scanRunning(), 10000);
    QCOMPARE(f.find<QLineEdit>("Freq")->text(), QString("10971"));
    QCOMPARE(f.rows()[3], row(10971, "H", 29700, "23", 100, 100));
    // New rows come in their file's order under the grid's own mark.
    f.tab->loadTransponderFile("0130");
    QCOMPARE(freqs(), (std::vector<int>{11727, 10971, 12604, 11727}));
    QCOMPARE(arrow(), std::pair(1, Qt::AscendingOrder));
  }

  void closingTheWindowStopsAScanBeforeTheDeviceIsClosed() {
    // The recording plug-in in the simulated device's place logs each call.
    test::WindowFixture w("Test", [](const fs::path &device) {
      fs::copy_file(test::fixturePlugin("Recording"), device / pluginFileName("Test"),
                    fs::copy_options::overwrite_existing);
    });
    w.show();
    test::writeFile(w.program.path() / "0130.ini",
                    "[DVB]\r\n0=3\r\n1=11727,V,27500,34\r\n2=12604,H,22000,56\r\n3=10971,H,29700,23\r\n");
    TunerTab *tab = w.window().tunerTab();
    tab->loadTransponderFile("0130");
    // The window is closed once the first row is measured.
    QObject::connect(tab->transponderModel(), &QAbstractItemModel::dataChanged, tab, [&] {
      if (tab->transponders()[0].level != 0)
        w.window().close();
    });
    w.find<QPushButton>("Button16")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->scanRunning(), 10000);
    const std::vector<std::string> expected = {"open 0", "diseqc", "tune", "close", "unload"};
    QCOMPARE(test::logEvents(w.program.path() / "calls.log"), expected);
    QCOMPARE(tab->transponders()[1].level, 0);
  }

  // The window stays live while a scan runs: Stop, or Esc anywhere in the
  // window, ends it once the row under way is measured. That row keeps its
  // reading, the others stay unmeasured with no further tune, and the meter
  // goes on.
  void aScanEndsAtStopOrEsc_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Stop") << false;
    QTest::newRow("Esc") << true;
  }

  void aScanEndsAtStopOrEsc() {
    QFETCH(bool, escape);
    test::WindowFixture w("Test", [](const fs::path &device) {
      fs::copy_file(test::fixturePlugin("Recording"), device / pluginFileName("Test"),
                    fs::copy_options::overwrite_existing);
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    test::writeFile(w.program.path() / "0130.ini",
                    "[DVB]\r\n0=3\r\n1=11727,V,27500,34\r\n2=12604,H,22000,56\r\n3=10971,H,29700,23\r\n");
    TunerTab *tab = w.window().tunerTab();
    tab->loadTransponderFile("0130");
    auto *scan = w.find<QPushButton>("Button16");
    auto *stop = w.find<QPushButton>("StopScan");
    QVERIFY(!stop->isEnabled());
    bool stopped = false;
    QObject::connect(tab->transponderModel(), &QAbstractItemModel::dataChanged, tab, [&] {
      if (stopped || tab->transponders()[0].level == 0)
        return;
      stopped = true;
      QVERIFY(stop->isEnabled());
      QVERIFY(!scan->isEnabled());
      if (escape)
        QTest::keyClick(w.window().windowHandle(), Qt::Key_Escape);
      else
        stop->click();
    });
    scan->click();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->scanRunning(), 10000);
    QVERIFY(stopped);
    QCOMPARE(tab->transponders()[0].level, 50); // the recording device's level
    QCOMPARE(tab->transponders()[1].level, 0);
    QCOMPARE(tab->transponders()[2].level, 0);
    const std::vector<std::string> oneTune = {"open 0", "diseqc", "tune"};
    QCOMPARE(test::logEvents(w.program.path() / "calls.log"), oneTune);
    QVERIFY(scan->isEnabled());
    QVERIFY(!stop->isEnabled());
    QVERIFY(w.find<QTimer>("SignalTimer")->isActive());
    QVERIFY(w.messages.shown.empty());
  }

  // The grid of the selected satellite keeps its rows while the user types
  // in a site field, which recalculates the window and shows the selected
  // satellite again: a scan under way goes on, and the levels it measured
  // and the user's sort stay.
  void typingInASiteFieldKeepsTheGridAndAScanGoesOn() {
    test::WindowFixture w;
    test::writeFile(w.program.path() / "0130.ini",
                    "[DVB]\r\n0=3\r\n1=11727,V,27500,34\r\n2=12604,H,22000,56\r\n3=10971,H,29700,23\r\n");
    w.show();
    w.window().satellitesTab()->selectRow(5); // "Hot Bird 6,8,9" at 13.0 E: 0130.ini
    TunerTab *tab = w.window().tunerTab();
    QCOMPARE(tab->transponders().size(), size_t(3));
    tab->onGridHeaderClicked(TransponderModel::FreqColumn);
    auto *lat = w.find<NumberEdit>("NxSpinEdit1");
    const auto elevation = [&] { return w.window().catalogue().row(5).cell(kElevationCell); };
    const auto type = [&](const char *text) {
      lat->selectAll();
      QTest::keyClicks(lat, text);
      QTest::keyClick(lat, Qt::Key_Return);
    };
    // Once the scan has measured its first row, the user types 50.
    std::string elevationBefore;
    bool scanWentOn = false;
    QObject::connect(tab->transponderModel(), &QAbstractItemModel::dataChanged, tab, [&] {
      if (!elevationBefore.empty() || tab->transponders()[0].level == 0)
        return;
      elevationBefore = elevation();
      type("50");
      scanWentOn = tab->scanRunning();
    });
    w.find<QPushButton>("Button16")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->scanRunning(), 10000);
    QVERIFY(!elevationBefore.empty());
    QVERIFY(elevation() != elevationBefore); // the window was recalculated
    QVERIFY(scanWentOn);
    const std::vector<Transponder> measured = {row(10971, "H", 29700, "23", 100, 100),
                                               row(11727, "V", 27500, "34", 100, 100),
                                               row(12604, "H", 22000, "56", 100, 100)};
    QCOMPARE(tab->transponders(), measured);
    type("51");
    QCOMPARE(w.siteSettings->readInt("lat"), std::optional<int32_t>(51));
    QCOMPARE(tab->transponders(), measured);
    QCOMPARE(w.find<QTableView>("NextGrid1")->horizontalHeader()->sortIndicatorSection(),
             int(TransponderModel::FreqColumn));
    QVERIFY(w.messages.shown.empty());
  }

  // The transponder file is read once when a satellite is selected (a click
  // selects it twice over), and again only when the position changes, the
  // file changed on disk, or never after an import, which leaves the grid
  // holding the file's rows. Openings are counted by the kernel's file
  // notifications on the program folder.
  void theFileIsReadOncePerSelectionAndAgainWhenItChanges() {
    test::WindowFixture w;
    const fs::path file = w.program.path() / "0130.ini";
    test::writeFile(file, "[DVB]\r\n0=1\r\n1=11727,V,27500,34\r\n");
    w.show();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, w.program.path().c_str(), IN_OPEN) >= 0);
    const auto openings = [&] {
      int n = 0;
      alignas(inotify_event) char buffer[4096];
      for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
          const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
          n += e->len > 0 && std::string(e->name) == "0130.ini";
          at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
      return n;
    };
    openings();

    w.window().pages()->setCurrentIndex(1);
    QTableView *list = w.window().satellitesTab()->list();
    const auto click = [&](int id) {
      const QModelIndex index = list->model()->index(w.window().satellitesTab()->model()->displayRowOf(id), 0);
      list->scrollTo(index);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    };
    click(5); // "Hot Bird 6,8,9", 13.0 E
    QCOMPARE(w.window().satellitesTab()->selectedRow(), 5);
    QCOMPARE(openings(), 1);
    QCOMPARE(w.window().tunerTab()->transponders().size(), size_t(1));
    auto *lat = w.find<NumberEdit>("NxSpinEdit1");
    lat->setText("50");
    click(5);
    QCOMPARE(openings(), 0);

    // Rewritten on disk: the next keystroke shows the new rows.
    test::writeFile(file, "[DVB]\r\n0=2\r\n1=11727,V,27500,34\r\n2=12604,H,22000,56\r\n");
    openings();
    lat->setText("51");
    QCOMPARE(openings(), 1);
    QCOMPARE(w.window().tunerTab()->transponders().size(), size_t(2));

    // Another position reads its own file; the way back reads this one.
    click(7); // 19.2 E
    click(5);
    QCOMPARE(openings(), 1);

    // An import writes the file the grid then holds.
    const std::string page = chartTransponder("10971 H", "DVB-S", "29700-2/3");
    OnePageServer server(httpResponse("200 OK", page));
    TunerTab *tab = w.window().tunerTab();
    const SatelliteEntry satellite = hotBird(server.url("/hotbird.html"));
    tab->setSatellite(&satellite);
    w.find<QPushButton>("Button17")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->importRunning(), 10000); // the page comes in the background
    QCOMPARE(tab->transponders(), (std::vector<Transponder>{row(10971, "H", 29700, "23")}));
    openings();
    lat->setText("52");
    QCOMPARE(openings(), 0);
    QCOMPARE(tab->transponders(), (std::vector<Transponder>{row(10971, "H", 29700, "23")}));
    ::close(watch);
  }

  // An import waiting on a server that never answers ends at once when the
  // user presses Esc or closes the window: no message, no rows, no file.
  void aStalledImportEndsAtEscOrClose_data() {
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Esc") << false;
    QTest::newRow("close") << true;
  }

  void aStalledImportEndsAtEscOrClose() {
    QFETCH(bool, closeWindow);
    SilentServer silent;
    test::WindowFixture w;
    w.show();
    TunerTab *tab = w.window().tunerTab();
    // A stall limit the test does not reach: the key or the close ends the wait.
    tab->setHttpClient(makeHttpClient({2000, 1024 * 1024}));
    const SatelliteEntry satellite = hotBird(silent.url("/hotbird.html"));
    tab->setSatellite(&satellite);
    w.messages.shown.clear();
    auto *import = w.find<QPushButton>("Button17");
    bool busyShown = false;
    QObject::connect(&silent.server, &QTcpServer::newConnection, tab, [&] {
      busyShown = !import->isEnabled() && !w.find<QPushButton>("Button16")->isEnabled();
      if (closeWindow)
        w.window().close();
      else
        QTest::keyClick(w.window().windowHandle(), Qt::Key_Escape);
    });
    QSignalSpy panels(tab, &TunerTab::statusPanelText);
    w.find<QPushButton>("Button17")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->importRunning(), 10000); // the page comes in the background
    QVERIFY(busyShown);
    QVERIFY(import->isEnabled());
    QCOMPARE(w.window().isHidden(), closeWindow);
    QVERIFY(panels.contains(QList<QVariant>{1, QString("Cancelled")}));
    // Still open, the status no longer says it is downloading.
    const QList<QVariant> last =
        closeWindow ? QList<QVariant>{1, QString("Cancelled")} : QList<QVariant>{2, QString(" ")};
    QCOMPARE(panels.last(), last);
    QVERIFY2(w.messages.shown.empty(), w.messages.shown.empty() ? "" : w.messages.shown[0].text.c_str());
    QVERIFY(!fs::exists(w.program.path() / "0130.ini"));
    QVERIFY(tab->transponders().empty());
  }
};

QTEST_MAIN(TunerTabTest)
#include "test_tuner_tab.moc"
