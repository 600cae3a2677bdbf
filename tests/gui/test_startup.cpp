// The start-up and shutdown sequence, run in-process against copies of the
// program folder, with message boxes recorded and the sleeps logged into the
// same file as the recording fixture plug-in's calls; and once with each card
// plug-in over its stand-in card, whose own call record shows what it was
// asked to do.

#include "app/main_window.h"
#include "app/run_window.h"
#include "app/startup.h"
#include "app/tabs/tuner_tab.h"
#include "common/program_folder.h"
#include "device_access.h"
#include "fake_dvb.h"
#include "gui_support.h"
#include "tests/cards/standin_log.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QProgressBar>
#include <QTabWidget>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace korvane;
namespace fs = std::filesystem;

class StartupTest : public QObject {
  Q_OBJECT

  struct Run {
    test::ProgramCopy program;
    test::TemporarySettings settings;
    std::unique_ptr<SettingsStore> device = settings.open("Korvane");
    std::unique_ptr<SettingsStore> site = settings.open("VelmoraTV");
    test::RecordingMessageBoxes messages;
    InstanceLock lock;
    StartupServices services;
    int applicationInits = 0;
    int windows = 0;
    std::string deviceName;      // what the opened plug-in calls itself
    QString deviceListSelection; // the device list's entry once the window is up
    QString deviceProblem;       // what the Tuner tab says of a device it could not use
    std::string title;
    // What the test does while the window is up, before it is closed.
    std::function<void(MainWindow &)> whileShown;

    fs::path log() const { return program.path() / "calls.log"; }

    explicit Run(const std::string &lockName = "korvaneMutex-startup-test") : lock(lockName) {
      services.programFolder = program.folder();
      services.deviceSettings = device.get();
      services.instanceLock = &lock;
      services.messages = &messages;
      services.initApplication = [this] { ++applicationInits; };
      services.setApplicationTitle = [this](const std::string &t) { title = t; };
      services.runMainWindow = [this](DeviceOwner &owner, std::optional<int> stored, const DeviceStart &start) {
        ++windows;
        if (start.info)
          deviceName = start.info->Name;
        AppContext context;
        context.device = &owner;
        context.deviceInfo = start.info;
        context.deviceName = start.name;
        context.deviceProblem = start.problem;
        context.programFolder = services.programFolder;
        context.deviceSettings = device.get();
        context.siteSettings = site.get();
        context.messages = &messages;
        if (lock.held()) // as the program does
          context.showRequestsSocket = lock.socketPath();
        runMainWindowLoop(context, stored, [this](MainWindow &w) {
          deviceListSelection = w.tunerTab()->deviceList()->currentText();
          deviceProblem = w.tunerTab()->deviceProblemText();
          if (whileShown)
            whileShown(w);
          w.close();
        });
      };
    }

    // Puts a fixture plug-in into the copy's Device folder under `as`.
    void install(const std::string &fixture, const std::string &as) {
      fs::copy_file(test::fixturePlugin(fixture), program.device() / pluginFileName(as),
                    fs::copy_options::overwrite_existing);
    }
    StartupOutcome start() { return runStartup(services); }
  };

private slots:
  void firstStartWritesTheSimulatedDeviceAndRuns() {
    Run run;
    QCOMPARE(run.start(), StartupOutcome::Ran);
    QCOMPARE(run.device->readInt("device"), std::optional<int32_t>(3));
    QCOMPARE(run.deviceName, std::string("Test Device DLL"));
    QCOMPARE(run.deviceListSelection, QString("Null"));
    QCOMPARE(run.title, std::string("Velmora TV "));
    QVERIFY(run.messages.shown.empty());
  }

  void storedDeviceIsLoadedAndSelected() {
    Run run;
    run.install("Recording", "Tornel2");
    run.device->writeInt("device", 1);
    QCOMPARE(run.start(), StartupOutcome::Ran);
    QCOMPARE(run.deviceListSelection, QString("Tornel2"));
    QCOMPARE(run.device->readInt("device"), std::optional<int32_t>(1));
    // The file installed under that name is the one that was loaded and opened.
    const auto events = test::logEvents(run.log());
    QVERIFY(!events.empty());
    QCOMPARE(events.front(), std::string("open 0"));
  }

  // With no folder for the lock file the program still starts: the lock
  // guards against a second copy, not against the first.
  void aLockThatCannotBeMadeDoesNotKeepTheProgramFromStarting() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/korvane-run");
    Run run;
    qputenv("XDG_RUNTIME_DIR", runtime);
    QCOMPARE(run.start(), StartupOutcome::Ran);
    QCOMPARE(run.windows, 1);
    QVERIFY(run.messages.shown.empty());
  }

  void secondCopyEndsSilently() {
    Run run;
    InstanceLock first("korvaneMutex-startup-test");
    QVERIFY(first.acquire());
    QCOMPARE(run.start(), StartupOutcome::SecondCopy);
    QVERIFY(run.messages.shown.empty());
    QCOMPARE(run.applicationInits, 0);
    QCOMPARE(run.windows, 0);
  }

  // A stored number that names no device is repaired: the simulated device
  // is written and opened.
  void unknownDeviceFallsBackToTheSimulatedOne_data() {
    QTest::addColumn<int>("device");
    QTest::newRow("7") << 7;
    QTest::newRow("-1") << -1;
  }
  void unknownDeviceFallsBackToTheSimulatedOne() {
    QFETCH(int, device);
    Run run;
    run.device->writeInt("device", device);
    QCOMPARE(run.start(), StartupOutcome::Ran);
    QVERIFY(run.messages.shown.empty());
    QCOMPARE(run.windows, 1);
    QCOMPARE(run.deviceName, std::string("Test Device DLL"));
    QCOMPARE(run.device->readInt("device"), std::optional<int32_t>(3));
  }

  // A card that does not open does not end the program: the window runs with
  // the reason on the Tuner tab and no box, the plug-in is unloaded at once
  // (only DVBGetInfo may follow a failed open, and nothing is closed), and
  // the choice stays for the next start.
  void openFailureRunsTheWindowWithTheReasonAndKeepsTheChoice() {
    Run run;
    run.install("NoOpen", "Tornel1");
    run.device->writeInt("device", 0);
    QCOMPARE(run.start(), StartupOutcome::NotOpened);
    QVERIFY(run.messages.shown.empty());
    QCOMPARE(run.windows, 1);
    QCOMPARE(
        run.deviceProblem,
        QString("Cannot open the device \"Tornel1\": the fixture card is switched off: switch it on and try again"));
    QCOMPARE(run.device->readInt("device"), std::optional<int32_t>(0));
    const std::vector<std::string> expected = {"open 0", "unload"};
    QCOMPARE(test::logEvents(run.log()), expected);
  }

  // "Change" replaces the device at once and "Retry" opens it again: no
  // restart, and a failure leaves the window running with the reason.
  void changeAndRetrySwitchTheDeviceWithoutARestart() {
    Run run;
    run.install("NoOpen", "Tornel1");
    run.device->writeInt("device", 0);
    bool opened = false, failedAgain = false, retried = false;
    int levelSeen = 0;
    QString problemAgain;
    run.whileShown = [&](MainWindow &w) {
      TunerTab *tab = w.tunerTab();
      // The device is opened on its own thread: the window goes on meanwhile.
      const auto change = [tab](int index) {
        QSignalSpy switched(tab, &TunerTab::deviceSwitched);
        tab->deviceList()->setCurrentIndex(index);
        tab->onChangeDeviceClicked();
        return switched.wait(5000);
      };
      opened = change(3) && tab->deviceOpen() && tab->deviceProblemText().isEmpty(); // the simulated device
      tab->onSetTunerClicked();
      auto *level = tab->findChild<QProgressBar *>("LevelBar");
      QTRY_VERIFY_WITH_TIMEOUT(level->value() > 0, 5000);
      levelSeen = level->value();
      failedAgain = change(0) && !tab->deviceOpen(); // the card that does not open
      problemAgain = tab->deviceProblemText();
      // What the installer sees then, when pictures are asked for.
      if (const QByteArray folder = qgetenv("KORVANE_SCREENSHOTS"); !folder.isEmpty()) {
        w.findChild<QTabWidget *>()->setCurrentWidget(tab);
        for (const QSize size : {QSize(1024, 600), QSize(1366, 768)}) {
          w.resize(size);
          QTest::qWait(100);
          w.grab().save(QString("%1/device-problem-%2.png").arg(QString::fromLocal8Bit(folder)).arg(size.width()));
        }
      }
      // The tab refuses to tune with no device, in words.
      run.messages.shown.clear();
      tab->onSetTunerClicked();
      retried = !run.messages.shown.empty() && run.messages.shown[0].text.find("Retry") != std::string::npos;
      QSignalSpy switched(tab, &TunerTab::deviceSwitched);
      tab->onRetryDeviceClicked(); // still switched off
      switched.wait(5000);
    };
    QCOMPARE(run.start(), StartupOutcome::NotOpened);
    QCOMPARE(run.windows, 1);
    QVERIFY(opened);
    QVERIFY(levelSeen > 0);
    QVERIFY(failedAgain);
    QVERIFY2(problemAgain.startsWith("Cannot open the device \"Tornel1\""), qPrintable(problemAgain));
    QVERIFY(retried);
    QCOMPARE(run.device->readInt("device"), std::optional<int32_t>(0));
    // Opened at start-up, by Retry, and by each Change to it; the simulated
    // device between them was closed before it was unloaded.
    const auto events = test::logEvents(run.log());
    QCOMPARE(std::count(events.begin(), events.end(), std::string("open 0")), 3);
  }

  // Each reason a device cannot be used, in the start-up's message: the
  // system loader's words (glibc's texts) for a plug-in that does not load,
  // the plug-in's own for one that does not open (LinuxDVB over the fake
  // adapter), general words from a plug-in that gives none.
  void eachDeviceFailureSaysWhy_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("text"); // the message begins so
    QTest::newRow("card library missing")
        << 0 << "no card library"
        << "Device DLL not loaded: Device/Tornel1.so: libttdvbacc.so: cannot open shared object file: No such file "
           "or directory";
    QTest::newRow("an export missing")
        << 1 << "seven exports"
        << "Device DLL not loaded: Device/Tornel2.so: undefined symbol: DVBGetInfo (a device plug-in exports all "
           "eight DVB functions)";
    QTest::newRow("no reason given") << 2 << "silent"
                                     << "Cannot open the device \"Tornel3\": the plug-in does not say why: is the "
                                        "card in place, and no other program using it?";
    QTest::newRow("no adapter") << 4 << "absent"
                                << "Cannot open the device \"LinuxDVB\": no /dev/dvb/adapter0: is the card plugged "
                                   "in and its driver loaded?";
    // No /dev/dvb here to look the group up on: the usual one is named.
    QTest::newRow("no permission") << 4 << "denied"
                                   << "Cannot open the device \"LinuxDVB\": no permission to open "
                                      "/dev/dvb/adapter0/frontend0: the card's device files in /dev/dvb/adapter0 "
                                      "belong to the group video";
    QTest::newRow("busy") << 4 << "busy"
                          << "Cannot open the device \"LinuxDVB\": /dev/dvb/adapter0/frontend0 is busy: another "
                             "program holds the card; close it (a TV or recording program) and try again";
  }
  void eachDeviceFailureSaysWhy() {
    QFETCH(int, device);
    QFETCH(QString, prepare);
    QFETCH(QString, text);
    Run run;
    run.device->writeInt("device", device);
    if (prepare == "no card library")
      fs::remove(run.program.device() / "libttdvbacc.so");
    if (prepare == "seven exports")
      run.install("SevenExports", "Tornel2");
    if (prepare == "silent")
      run.install("NoOpenSilent", "Tornel3");
    // LinuxDVB is loaded here first and turned to the fake adapter; start-up
    // then loads the very same library.
    test::FakeDvb fake;
    void *linuxDvb = nullptr;
    TLinuxDVBSetDeviceAccessForTests setAccess = nullptr;
    int held = -1;
    if (device == 4) {
      run.install("LinuxDVBTest", "LinuxDVB"); // the build that takes the fake adapter
      linuxDvb = dlopen((run.program.device() / "LinuxDVB.so").c_str(), RTLD_NOW | RTLD_LOCAL);
      QVERIFY2(linuxDvb != nullptr, dlerror());
      setAccess =
          reinterpret_cast<TLinuxDVBSetDeviceAccessForTests>(dlsym(linuxDvb, "LinuxDVBSetDeviceAccessForTests"));
      QVERIFY(setAccess != nullptr);
      setAccess(&fake.access());
      fake.present = prepare != "absent";
      fake.frontendOpenError = prepare == "denied" ? EACCES : 0;
      if (prepare == "busy")
        held = fake.access().Open("/dev/dvb/adapter0/frontend0", O_RDWR | O_NONBLOCK);
    }
    const StartupOutcome outcome = run.start();
    if (linuxDvb != nullptr) {
      if (held >= 0)
        fake.access().Close(held);
      setAccess(nullptr);
      dlclose(linuxDvb);
    }
    QCOMPARE(outcome, device == 4 || prepare == "silent" ? StartupOutcome::NotOpened : StartupOutcome::NotLoaded);
    QVERIFY(run.messages.shown.empty());
    QCOMPARE(run.windows, 1);
    QVERIFY2(run.deviceProblem.startsWith(text), qPrintable(run.deviceProblem));
    QCOMPARE(run.device->readInt("device"), std::optional<int32_t>(device));
  }

  void normalExitClosesTheDeviceOnceBeforeTheUnload() {
    Run run;
    run.install("Recording", "Test");
    QCOMPARE(run.start(), StartupOutcome::Ran);
    const std::vector<std::string> expected = {"open 0", "close", "unload"};
    QCOMPARE(test::logEvents(run.log()), expected);
    const auto t = test::logTimes(run.log());
    QVERIFY2(t[2] - t[1] >= 100, "the unload came before the 100 ms pause after DVBClose ended");
  }

  // Each card plug-in over its stand-in card, through the whole start-up: the
  // card is opened, and closed again as the window goes.
  void realCardIsOpenedAndClosedAgain_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("cardLayer"); // whose call record is read
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opened");      // the last call of the opening
    QTest::addColumn<QStringList>("closing"); // calls of DVBClose, in order
    QTest::addColumn<QString>("last");
    QTest::newRow("0") << 0 << "Tornel1"
                       << "libttdvbacc.so"
                       << "SkyStar-1"
                       << "EnableDataDMA(1)" << QStringList{"EnableDataDMA(0)", "CloseDevice()"} << "CloseDevice()";
    QTest::newRow("1") << 1 << "Tornel2"
                       << "card_adapter.so"
                       << "SkyStar-2"
                       << "SetPacketHandler(handler)" << QStringList{"SetLnbSupply(10)", "SetTone(0)", "Apply()"}
                       << "~CardAdapter()";
    QTest::newRow("2") << 2 << "Tornel3"
                       << "libttlcdacc.so"
                       << "SkyStar-3"
                       << "EnableDataDMA(1)" << QStringList{"EnableDataDMA(0)", "CloseDevice()"} << "CloseDevice()";
  }
  void realCardIsOpenedAndClosedAgain() {
    QFETCH(int, device);
    QFETCH(QString, plugin);
    QFETCH(QString, cardLayer);
    QFETCH(QString, name);
    QFETCH(QString, opened);
    QFETCH(QStringList, closing);
    QFETCH(QString, last);
    Run run;
    test::StandinLog card;
    QVERIFY2(card.open(run.program.device() / cardLayer.toStdString()), card.error().c_str());
    run.device->writeInt("device", device);
    QCOMPARE(run.start(), StartupOutcome::Ran);
    QVERIFY(run.messages.shown.empty());
    QCOMPARE(run.deviceName, name.toStdString());
    QCOMPARE(run.deviceListSelection, plugin);
    QCOMPARE(run.device->readInt("device"), std::optional<int32_t>(device));

    QStringList calls;
    for (const auto &call : card.calls())
      calls << QString::fromStdString(call);
    QCOMPARE(calls.count(opened), 1);
    QCOMPARE(calls.count(closing.front()), 1); // DVBClose ran once
    const qsizetype close = calls.indexOf(closing.front());
    QVERIFY2(close > calls.indexOf(opened), "the card was closed before it was opened");
    QCOMPARE(calls.mid(close, closing.size()), closing);
    QCOMPARE(calls.back(), last);
  }

  // The real program, started twice: the second copy ends at once, silently.
  void secondProgramProcessEndsSilently() {
    test::ProgramCopy program;
    test::TempFolder home;
    fs::create_directories(home.path() / "run");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.path() / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home.path() / "run").string()));
    qputenv("XDG_RUNTIME_DIR", (home.path() / "run").string().c_str());
    InstanceLock first("korvaneMutex");
    QVERIFY(first.acquire());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QString::fromStdString((program.path() / "satellite").string()), {});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
  }

  // The real program started while a copy runs (this one, in-process,
  // minimised): the second start brings the first to the front and ends,
  // silently.
  void aSecondStartBringsTheFirstToTheFront() {
    test::TempFolder home;
    fs::create_directories(home.path() / "run");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", (home.path() / "run").string().c_str());
    Run run("korvaneMutex"); // the lock the program takes
    qputenv("XDG_RUNTIME_DIR", runtime);
    // A copy that crashed left its socket behind: the new one listens all the same.
    {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = run.lock.socketPath();
      QVERIFY(path.size() < sizeof address.sun_path);
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
      QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
      ::close(stale);
      QVERIFY(fs::is_socket(path));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.path() / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home.path() / "run").string()));

    bool minimised = false, brought = false, active = false;
    int secondExit = -1;
    QByteArray secondOutput;
    run.whileShown = [&](MainWindow &w) {
      w.showMinimized();
      minimised = w.isMinimized();
      QProcess second;
      second.setProcessEnvironment(env);
      second.start(QString::fromStdString((run.program.path() / "satellite").string()), {});
      // The event loop runs meanwhile: this copy answers the second.
      QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
      secondExit = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
      secondOutput = second.readAllStandardOutput() + second.readAllStandardError();
      brought = !w.isMinimized() && w.isVisible();
      QTRY_VERIFY(w.isActiveWindow());
      active = true;
    };
    QCOMPARE(run.start(), StartupOutcome::Ran);
    QVERIFY(minimised);
    QCOMPARE(secondExit, 0);
    QCOMPARE(secondOutput, QByteArray());
    QVERIFY2(brought, "the window stayed minimised");
    QVERIFY(active);
    QCOMPARE(run.windows, 1);
  }

  void programWithoutADisplaySaysHowToRunIt() {
    test::ProgramCopy program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      env.remove(name);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString((program.path() / "satellite").string()), {});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardError().contains("xvfb-run"));
  }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
