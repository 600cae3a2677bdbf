// The Tuner tab's dish wiring and motor panel over the recording fixture
// plug-in, which writes every DiSEqC message and every tune that reaches it
// to messages.log: the switch choices, single cable, the motor's buttons, the
// turn before a scan, and the wiring kept over a restart.

#include "app/tabs/tuner_tab.h"
#include "app/views/transponder_model.h"
#include "gui_support.h"
#include "tuner/device_plugin.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The tab on its own over the recording plug-in.
struct WiringFixture {
  WiringFixture() : deviceSettings(settings.open("Korvane")) {
    fs::copy_file(test::fixturePlugin("Recording"), program.device() / pluginFileName("Recording"));
    opened = std::make_unique<test::OpenDevice>(program.folder(), "Recording");
    opened->into(context);
    context.programFolder = program.folder();
    context.deviceSettings = deviceSettings.get();
    context.messages = &messages;
    tab = std::make_unique<TunerTab>(context);
    tab->resize(1000, 700);
  }
  ~WiringFixture() {
    tab.reset();
    opened.reset();
  }
  template <typename T> T *find(const char *name) { return tab->findChild<T *>(name); }
  // What reached the cable since the last call.
  Lines cable() {
    opened->owner.callAndWait([](TunerDevice *) {}); // what was asked of the device has been done
    const fs::path log = program.path() / "messages.log";
    Lines lines;
    std::istringstream in(test::readFile(log));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    fs::remove(log);
    return lines;
  }

  test::ProgramCopy program;
  test::TemporarySettings settings;
  std::unique_ptr<SettingsStore> deviceSettings;
  test::RecordingMessageBoxes messages;
  std::unique_ptr<test::OpenDevice> opened;
  AppContext context;
  std::unique_ptr<TunerTab> tab;
};

// A catalogue row at a position, as the Satellites tab hands it over.
SatelliteEntry satelliteAt(const std::string &name, const char *hemisphere, const char *degrees, const char *tenths) {
  SatelliteEntry e;
  e.id = 3;
  e.name = name;
  e.position = *OrbitalPosition::parse(std::string(degrees) + "." + tenths + hemisphere);
  return e;
}

const SiteLocation kBerlin{52.52, 13.405};

} // namespace

class DishWiringTest : public QObject {
  Q_OBJECT
private slots:
  // Each wiring choice, as the installer makes it, and what "Set Tuner"
  // puts on the cable (the bytes are worked in the core's tests).
  void wiringChoicesReachTheCable() {
    const struct {
      const char *name;
      std::function<void(WiringFixture &)> choose;
      Lines cable;
    } cases[] = {
        {"no switch", [](WiringFixture &) {}, {"E0 00 00", "tune 11044000 9750000 0 13"}},
        {"DiSEqC 1.1 port 16",
         [](WiringFixture &f) {
           f.find<QRadioButton>("DiSEq11")->click();
           f.find<QSpinBox>("UncommittedPort")->setValue(16);
         },
         {"E0 10 39 FF", "E1 10 39 FF", "tune 11044000 9750000 0 13"}},
        {"1.0 port B cascaded with 1.1 port 5",
         [](WiringFixture &f) {
           f.find<QRadioButton>("DiSEqCascade")->click();
           f.find<QRadioButton>("LNB2")->click();
           f.find<QSpinBox>("UncommittedPort")->setValue(5);
         },
         {"E0 10 38 F4", "E0 10 39 F4", "E1 10 38 F4", "E1 10 39 F4", "tune 11044000 9750000 0 13"}},
        {"tone burst B",
         [](WiringFixture &f) { f.find<QComboBox>("ToneBurst")->setCurrentIndex(2); },
         {"E0 00 00", "01", "tune 11044000 9750000 0 13"}},
        // 11362 H, user band 1 at 1210 MHz: the user band is tuned at 13 V
        // with no tone.
        {"EN 50494",
         [](WiringFixture &f) {
           f.find<QLineEdit>("Freq")->setText("11362");
           f.find<QComboBox>("ComboBox2")->setCurrentIndex(1);
           f.find<QComboBox>("SingleCable")->setCurrentIndex(1);
         },
         {"E0 10 5A 09 64", "tune 1212000 0 0 13"}},
        {"EN 50607 with a PIN",
         [](WiringFixture &f) {
           f.find<QLineEdit>("Freq")->setText("12515");
           f.find<QComboBox>("ComboBox2")->setCurrentIndex(1);
           f.find<QComboBox>("SingleCable")->setCurrentIndex(2);
           f.find<QSpinBox>("UserBand")->setValue(12);
           f.find<QSpinBox>("UserBandFreq")->setValue(1600);
           f.find<QSpinBox>("UserBandPosition")->setValue(2);
           f.find<QSpinBox>("UserBandPin")->setValue(7);
         },
         {"71 5F 17 07 07", "tune 1600000 0 0 13"}},
    };
    for (const auto &c : cases) {
      WiringFixture f;
      c.choose(f);
      f.find<QPushButton>("SetTuner")->click();
      QVERIFY2(f.messages.shown.empty(), c.name);
      QCOMPARE(f.cable(), c.cable);
    }
  }

  // Single cable takes no switch: choosing it closes the switch and the
  // burst, and its fields follow the standard's ranges.
  void singleCableClosesTheSwitchAndSetsItsRanges() {
    WiringFixture f;
    f.find<QRadioButton>("DiSEq10")->click();
    f.find<QComboBox>("ToneBurst")->setCurrentIndex(1);
    QVERIFY(f.find<QRadioButton>("LNB2")->isEnabled());
    QVERIFY(!f.find<QSpinBox>("UserBand")->isEnabled());
    auto *standard = f.find<QComboBox>("SingleCable");
    auto *position = f.find<QSpinBox>("UserBandPosition");
    standard->setCurrentIndex(1);
    QVERIFY(f.find<QRadioButton>("DiSEqNone")->isChecked());
    QCOMPARE(f.find<QComboBox>("ToneBurst")->currentIndex(), 0);
    for (const char *name : {"DiSEqNone", "DiSEq10", "DiSEq11", "DiSEqCascade", "LNB2"})
      QVERIFY2(!f.find<QWidget>(name)->isEnabled(), name);
    QVERIFY(!f.find<QWidget>("ToneBurst")->isEnabled());
    QCOMPARE(f.find<QSpinBox>("UserBand")->maximum(), 8);
    QCOMPARE(position->maximum(), 2);
    QCOMPARE(position->text(), QString("A"));
    position->stepUp();
    QCOMPARE(position->text(), QString("B"));
    QCOMPARE(f.tab->settings().singleCable.position, 2);
    standard->setCurrentIndex(2);
    QCOMPARE(f.find<QSpinBox>("UserBand")->maximum(), 32);
    QCOMPARE(position->maximum(), 64);
    QCOMPARE(position->text(), QString("2"));
    standard->setCurrentIndex(0);
    QVERIFY(f.find<QRadioButton>("DiSEq10")->isEnabled());
    QVERIFY(!f.find<QSpinBox>("UserBand")->isEnabled());
  }

  // A transponder the user band cannot carry is said in a message, and
  // nothing reaches the cable.
  void aTransponderTheUserBandCannotReachIsRefused() {
    WiringFixture f;
    f.find<QComboBox>("LNBType")->setCurrentText("Other");
    f.tab->onLnbTypeChosen();
    f.find<QLineEdit>("Lof1")->setText("5000000"); // far below the transponder: the IF would be 6000 MHz
    f.find<QLineEdit>("Freq")->setText("11000");
    f.find<QComboBox>("SingleCable")->setCurrentIndex(1);
    f.find<QPushButton>("SetTuner")->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(QString::fromStdString(f.messages.shown[0].text).startsWith("EN 50494 cannot reach"));
    QCOMPARE(f.cable(), Lines{});
  }

  // Every motor button sends its command, and nothing else; a drive shows
  // a turn until Halt while the meter polls.
  void motorButtonsSendTheirCommands() {
    WiringFixture f;
    auto *panel = f.find<QWidget>("MotorPanel");
    QVERIFY(!panel->isEnabled()); // no motor
    f.find<QComboBox>("Motor")->setCurrentIndex(1);
    QVERIFY(panel->isEnabled());
    QCOMPARE(f.find<QPushButton>("MotorGoto")->text(), QString("Go to position"));
    auto *progress = f.find<QProgressBar>("MotorProgress");
    f.find<QPushButton>("MotorEast")->click();
    QCOMPARE(progress->maximum(), 0); // turning, until Halt
    QVERIFY(f.find<QTimer>("SignalTimer")->isActive());
    f.find<QPushButton>("MotorHalt")->click();
    QCOMPARE(progress->maximum(), 1000);
    f.find<QSpinBox>("MotorSteps")->setValue(10);
    f.find<QPushButton>("MotorStepWest")->click();
    f.find<QPushButton>("MotorStepEast")->click();
    f.find<QPushButton>("MotorWest")->click();
    f.find<QPushButton>("MotorHalt")->click();
    f.find<QSpinBox>("MotorPosition")->setValue(3);
    f.find<QPushButton>("MotorStore")->click();
    f.find<QPushButton>("MotorGoto")->click();
    for (const char *name : {"MotorLimitsOff", "MotorWestLimit", "MotorEastLimit", "MotorLimitsOn"})
      f.find<QPushButton>(name)->click();
    QCOMPARE(f.cable(), (Lines{"E0 31 68 00", "E0 31 60", "E0 31 69 F6", "E0 31 68 F6", "E0 31 69 00", "E0 31 60",
                               "E0 31 6A 03", "E0 31 6B 03", "E0 31 63", "E0 31 67", "E0 31 66", "E0 31 6A 00"}));
    QVERIFY(f.messages.shown.empty());
    // Going to a stored position takes at most a turn across the limits.
    QCOMPARE(progress->maximum(), 0);
  }

  // USALS turns to the satellite chosen on the Satellites tab, with the
  // time the turn takes at the supply's rate; what it cannot reach is said
  // and nothing is sent.
  void usalsTurnsToTheChosenSatelliteWithAnEstimate() {
    WiringFixture f;
    f.find<QComboBox>("Motor")->setCurrentIndex(2);
    auto *go = f.find<QPushButton>("MotorGoto");
    QCOMPARE(go->text(), QString("Go to satellite"));
    go->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].text, std::string("Please select satellite first"));
    QCOMPARE(f.cable(), Lines{});

    // Berlin to 19.2 E: 6.4 degrees east (the motor-angle table), 6.4 / 1.5 s
    // at 13 V, and from there to 13.0 E (0.4 west) 6.8 / 2.4 s at 18 V.
    f.tab->setSite(kBerlin);
    const SatelliteEntry astra = satelliteAt("Astra 1KR", "E", "19", "2");
    f.tab->setSatellite(&astra);
    go->click();
    QCOMPARE(f.cable(), Lines{"E0 31 6E E0 66"});
    QVERIFY(f.tab->motorTurnSeconds().has_value());
    QVERIFY(qAbs(*f.tab->motorTurnSeconds() - 6.4 / 1.5) < 1e-9);
    QVERIFY(f.find<QTimer>("SignalTimer")->isActive());
    QVERIFY(f.find<QLabel>("MotorStatus")->text().contains("Astra 1KR, 6.4° east"));
    f.find<QComboBox>("ComboBox2")->setCurrentIndex(1);
    const SatelliteEntry hotBird = satelliteAt("Hot Bird 13B", "E", "13", "0");
    f.tab->setSatellite(&hotBird);
    go->click();
    QCOMPARE(f.cable(), Lines{"E0 31 6E D0 06"});
    QVERIFY(qAbs(*f.tab->motorTurnSeconds() - 6.8 / 2.4) < 1e-9);

    // 30 W is 47.3 west: beyond a limit of 45; 110 E lies below Berlin's
    // horizon.
    f.messages.shown.clear();
    f.find<QDoubleSpinBox>("MotorLimit")->setValue(45);
    const SatelliteEntry west = satelliteAt("Hispasat 30W-5", "W", "30", "0");
    f.tab->setSatellite(&west);
    go->click();
    const SatelliteEntry far = satelliteAt("Far East", "E", "110", "0");
    f.tab->setSatellite(&far);
    go->click();
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QCOMPARE(f.messages.shown[0].text,
             std::string("Hispasat 30W-5: The motor would turn 47.3 degrees west, beyond its limit of 45.0 degrees."));
    QVERIFY(QString::fromStdString(f.messages.shown[1].text).startsWith("Far East lies below the horizon here"));
    QCOMPARE(f.cable(), Lines{});
  }

  // Nothing but a motor button moves the dish: tuning, choosing satellites
  // and changing the wiring send no motor command.
  void theDishNeverMovesByItself() {
    WiringFixture f;
    f.find<QComboBox>("Motor")->setCurrentIndex(2);
    f.tab->setSite(kBerlin);
    const SatelliteEntry astra = satelliteAt("Astra 1KR", "E", "19", "2");
    f.tab->setSatellite(&astra);
    f.find<QComboBox>("Motor")->setCurrentIndex(1);
    f.find<QComboBox>("Motor")->setCurrentIndex(2);
    f.find<QPushButton>("SetTuner")->click();
    f.tab->onTransponderClicked(0, 0);
    for (const std::string &line : f.cable())
      QVERIFY2(line.rfind("E0 31", 0) != 0, line.c_str());
  }

  // A scan with a motor turns the dish first and tunes once the turn is
  // done; Halt meanwhile gives the scan up.
  void theScanTurnsTheMotorFirst() {
    WiringFixture f;
    test::writeFile(f.program.path() / "0192.ini", "[DVB]\r\n0=2\r\n1=11727,V,27500,34\r\n2=12603,H,22000,56\r\n");
    f.tab->loadTransponderFile("0192");
    f.find<QComboBox>("Motor")->setCurrentIndex(2);
    f.tab->setSite(kBerlin);
    const SatelliteEntry astra = satelliteAt("Astra 1KR", "E", "19", "2");
    f.tab->setSatellite(&astra);
    f.find<QDoubleSpinBox>("MotorRate13")->setValue(100); // 6.4 degrees in 64 ms
    f.find<QPushButton>("Button16")->click();
    QVERIFY(f.tab->scanWaitingForMotor());
    QCOMPARE(f.cable(), Lines{"E0 31 6E E0 66"});
    QTRY_VERIFY(!f.tab->scanWaitingForMotor() && !f.tab->scanRunning());
    QCOMPARE(f.cable(),
             (Lines{"E0 00 00", "tune 11727000 10600000 -1 13", "E0 00 00", "tune 12603000 10600000 -1 18"}));
    QCOMPARE(f.tab->transponders()[1].level, 50);

    // Slowly from 19.2 E to 13.0 E, and halted on the way: no tune follows.
    f.find<QDoubleSpinBox>("MotorRate13")->setValue(0.1);
    f.find<QDoubleSpinBox>("MotorRate18")->setValue(0.1);
    const SatelliteEntry hotBird = satelliteAt("Hot Bird 13B", "E", "13", "0");
    f.tab->setSatellite(&hotBird);
    f.find<QPushButton>("Button16")->click();
    QVERIFY(f.tab->scanWaitingForMotor());
    f.find<QPushButton>("MotorHalt")->click();
    QVERIFY(!f.tab->scanWaitingForMotor());
    QTest::qWait(150);
    QCOMPARE(f.cable(), (Lines{"E0 31 6E D0 06", "E0 31 60"}));
  }

  // The wiring and the motor's settings are stored as they change and come
  // back at the next start.
  void theWiringSurvivesARestart() {
    test::WindowFixture w;
    w.show();
    w.find<QRadioButton>("DiSEqCascade")->click();
    w.find<QRadioButton>("LNB4")->click();
    w.find<QSpinBox>("UncommittedPort")->setValue(9);
    w.find<QComboBox>("ToneBurst")->setCurrentIndex(1);
    w.find<QComboBox>("Motor")->setCurrentIndex(2);
    w.find<QSpinBox>("MotorPosition")->setValue(12);
    w.find<QSpinBox>("MotorSteps")->setValue(20);
    w.find<QDoubleSpinBox>("MotorLimit")->setValue(62.5);
    w.find<QDoubleSpinBox>("MotorRate13")->setValue(1.2);
    w.find<QDoubleSpinBox>("MotorRate18")->setValue(2.1);
    QCOMPARE(w.siteSettings->readInt("diseqc"), std::optional<int32_t>(1));
    QCOMPARE(w.siteSettings->readInt("diseqc11"), std::optional<int32_t>(1));
    QCOMPARE(w.siteSettings->readInt("motorlimit"), std::optional<int32_t>(625));
    w.restart();
    QVERIFY(w.find<QRadioButton>("DiSEqCascade")->isChecked());
    QVERIFY(w.find<QRadioButton>("LNB4")->isChecked() && w.find<QRadioButton>("LNB4")->isEnabled());
    QCOMPARE(w.find<QSpinBox>("UncommittedPort")->value(), 9);
    QCOMPARE(w.find<QComboBox>("ToneBurst")->currentIndex(), 1);
    QCOMPARE(w.find<QComboBox>("Motor")->currentIndex(), 2);
    QCOMPARE(w.find<QSpinBox>("MotorPosition")->value(), 12);
    QCOMPARE(w.find<QSpinBox>("MotorSteps")->value(), 20);
    QCOMPARE(w.find<QDoubleSpinBox>("MotorLimit")->value(), 62.5);
    QCOMPARE(w.find<QDoubleSpinBox>("MotorRate13")->value(), 1.2);
    QCOMPARE(w.find<QDoubleSpinBox>("MotorRate18")->value(), 2.1);

    // Single cable, then a restart: the switch stays closed.
    w.find<QComboBox>("SingleCable")->setCurrentIndex(2);
    w.find<QSpinBox>("UserBand")->setValue(30);
    w.find<QSpinBox>("UserBandFreq")->setValue(1985);
    w.find<QSpinBox>("UserBandPosition")->setValue(40);
    w.find<QSpinBox>("UserBandPin")->setValue(0);
    w.restart();
    const TuneSettings s = w.window().tunerTab()->settings();
    QCOMPARE(s.singleCable, (SingleCableSettings{SingleCable::EN50607, 30, 1985, 40, 0}));
    QCOMPARE(s.diseqc, DiSEqCMode::None);
    QCOMPARE(s.burst, ToneBurst::None);
    QVERIFY(!w.find<QRadioButton>("DiSEq10")->isEnabled());
  }
};

QTEST_MAIN(DishWiringTest)
#include "test_dish_wiring.moc"
