// Files the window reads from the program folder and the settings folder
// when they are not what they should be: a FIFO (opened plainly, it waits for
// a writer for ever), a file far larger than one of its kind, a damaged
// language file. The window comes up every time, keeps its defaults and says
// which file it could not use; it never hangs or crashes.

#include "app/main_window.h"
#include "app/tabs/site_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/widgets/number_edit.h"
#include "common/language_file.h"
#include "gui_support.h"
#include "sun/city_table.h"
#include "tuner/transponder_file.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

enum class Kind { Fifo, Oversized };

// Puts something that is not a file of its kind at `file`: a FIFO, or a file
// one byte larger than `limit`.
void spoil(const fs::path &file, Kind kind, size_t limit) {
  fs::remove(file);
  if (kind == Kind::Fifo)
    QVERIFY(mkfifo(file.c_str(), 0644) == 0);
  else
    test::writeFile(file, std::string(limit + 1, '#'));
}

// The shipped Russian language file with 20 bytes changed: those of the
// "Contents" text (the help's first entry) from the length of its source text
// on, which then claims about 2 GB.
std::string damagedLanguageFile(const fs::path &program) {
  std::string bytes = test::readFile(program / "translations" / "sat_ru.lng");
  const size_t at = bytes.find(std::string("\x06\0\0\0\x08", 5) + "Contents");
  if (at != std::string::npos)
    bytes.replace(at + 1, 20, std::string(20, '\x7f'));
  return bytes;
}

QTextBrowser *helpBrowser() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == "HelpWindow")
      return w->findChild<QTextBrowser *>("HelpBrowser");
  return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class UnreadableFilesTest : public QObject {
  Q_OBJECT
private slots:
  // Given the damaged file, the translator would read 2 GB past it as soon
  // as the help asks for its first text, and the program would crash.
  void aDamagedLanguageFileIsRefusedAndTheHelpOpens() {
    test::WindowFixture f;
    const fs::path lng = f.program.path() / "sat.lng";
    test::writeFile(lng, damagedLanguageFile(f.program.path()));
    QVERIFY(test::readFile(lng) != test::readFile(f.program.path() / "translations" / "sat_ru.lng"));
    f.restart();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].text, "The language file " + lng.string() +
                                           " cannot be used (it is damaged: one of its texts is broken); the window "
                                           "keeps its English texts.");
    QCOMPARE(f.window().pages()->tabText(4), QString("Tuner"));

    f.window().onHelpTriggered();
    QTextBrowser *browser = helpBrowser();
    QVERIFY(browser != nullptr);
    auto *contents = browser->window()->findChild<QListWidget *>("HelpContents");
    QCOMPARE(contents->item(0)->text(), QString("Contents"));
    QVERIFY(browser->source().toLocalFile().endsWith("index.html"));
    QVERIFY(!browser->toPlainText().isEmpty());
  }

  // A help page that is a FIFO would hang the window as soon as F1 is pressed.
  void aHelpPageThatIsNoneIsNamedInTheHelpWindow() {
    test::WindowFixture f;
    const fs::path page = f.program.path() / "help" / "index.html";
    fs::remove(page);
    QVERIFY(mkfifo(page.c_str(), 0644) == 0);
    f.show();
    f.window().onHelpTriggered();
    QTextBrowser *browser = helpBrowser();
    QVERIFY(browser != nullptr);
    QVERIFY2(browser->toPlainText().contains(
                 QString::fromStdString("Cannot read " + page.string() + ": it is a named pipe, not a file")),
             qPrintable(browser->toPlainText()));
  }

  void aLanguageFileThatIsNoneIsRefused_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << Kind::Fifo << "it is a named pipe, not a file";
    QTest::newRow("oversized") << Kind::Oversized << "it is larger than 4 MiB";
  }

  void aLanguageFileThatIsNoneIsRefused() {
    QFETCH(Kind, kind);
    QFETCH(QString, reason);
    const auto spoiled = [&](const fs::path &device) {
      spoil(device.parent_path() / kLanguageFileName, kind, kMaxLanguageFileBytes);
    };
    test::WindowFixture f("Test", spoiled);
    f.show();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.messages.shown[0].text),
             QString("The language file %1 cannot be used (%2); the window keeps its English texts.")
                 .arg(QString::fromStdString((f.program.path() / "sat.lng").string()), reason));
    QCOMPARE(f.window().pages()->tabText(4), QString("Tuner"));
  }

  void aCityTableThatIsNoneLeavesTheListEmptyAndSaysWhy_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << Kind::Fifo << "it is a named pipe, not a file";
    QTest::newRow("oversized") << Kind::Oversized << "it is larger than 4 MiB";
  }

  void aCityTableThatIsNoneLeavesTheListEmptyAndSaysWhy() {
    QFETCH(Kind, kind);
    QFETCH(QString, reason);
    test::WindowFixture f("Test", [&](const fs::path &device) {
      spoil(device.parent_path() / CityTableFileName, kind, kMaxCityTableBytes);
    });
    f.show();
    const QString file = QString::fromStdString((f.program.path() / "cities.txt").string());
    QCOMPARE(f.find<QComboBox>("NxComboBox3")->count(), 0);
    QCOMPARE(f.window().statusPanel(1)->text(),
             QString("The city list %1 could not be read (Cannot read %1: %2)").arg(file, reason));
    QVERIFY(f.messages.shown.empty());
  }

  // A transponder file that cannot be read gives an empty grid and the
  // message why; one whose count says more rows than it holds gives its rows
  // and a note in the status bar.
  void transponderFilesThatCannotBeReadOrLie() {
    test::WindowFixture f;
    f.show();
    const std::string path = TransponderFile(f.program.folder(), "0130");
    for (const auto &[kind, reason] : {std::pair{Kind::Fifo, "it is a named pipe, not a file"},
                                       std::pair{Kind::Oversized, "it is larger than 5 MiB"}}) {
      spoil(path, kind, kMaxTransponderFileBytes);
      f.messages.shown.clear();
      f.window().tunerTab()->loadTransponderFile("0130");
      QVERIFY(f.window().tunerTab()->transponders().empty());
      QCOMPARE(f.messages.shown.size(), size_t(1));
      QCOMPARE(f.messages.shown[0].text, "Cannot read " + path + ": " + reason);
    }
    fs::remove(path);
    test::writeFile(path, "[DVB]\r\n0=2147483647\r\n1=11727,V,27500,34\r\n");
    f.messages.shown.clear();
    f.window().tunerTab()->loadTransponderFile("0130");
    QCOMPARE(f.window().tunerTab()->transponders().size(), size_t(1));
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(f.window().statusBar()->currentMessage(),
             QString::fromStdString(path + " says it holds 2147483647 rows, more than the 65536 a transponder file "
                                           "may hold: 1 row read"));
  }

  // A settings file of many MB is not read: the window starts from its
  // defaults, says so in the status bar, and leaves the file as it was.
  void anOversizedSettingsFileIsLeftAloneAndTheDefaultsUsed() {
    test::WindowFixture f;
    const fs::path conf = f.settings.folder().path() / "VelmoraTV.conf";
    // The first window keeps its store until it is closed; nothing was
    // written to it, so it writes nothing then.
    const std::unique_ptr<SettingsStore> first = std::move(f.siteSettings);
    const std::string big = "[General]\nlat=12\n" + std::string(kMaxSettingsFileBytes, ';') + "\n";
    test::writeFile(conf, big);
    f.siteSettings = f.settings.open("VelmoraTV");
    f.restart();
    QCOMPARE(f.window().siteTab()->latitudeDegrees()->intValue(), 56);
    QCOMPARE(f.window().statusBar()->currentMessage(),
             QString::fromStdString("The settings file " + conf.string() +
                                    " is larger than 1 MiB: it was left alone and the defaults are used; changes are "
                                    "not kept"));
    f.window().siteTab()->latitudeDegrees()->setValue(50);
    f.window().close();
    f.siteSettings->flush();
    QCOMPARE(fs::file_size(conf), big.size());
  }

  // The program itself, where its settings folder cannot be written: one
  // line on standard error says so, for both settings files.
  void aReadOnlySettingsFolderIsToldOnce() {
    test::ProgramCopy program;
    test::TempFolder home;
    const fs::path config = home.path() / "config", run = home.path() / "run";
    fs::create_directories(config);
    fs::create_directories(run);
    QVERIFY(chmod(config.c_str(), 0555) == 0);
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    // The runtime folder must be the user's own.
    QVERIFY(chmod(run.c_str(), 0700) == 0);
    if (root)
      QVERIFY(chown(run.c_str(), kNobody, kNobody) == 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    QProcess satellite;
    satellite.setProcessEnvironment(env);
    if (root) // the superuser writes anywhere: the program runs as nobody
      satellite.setChildProcessModifier([] {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
          _exit(122);
      });
    satellite.start(QString::fromStdString((program.path() / "satellite").string()), {});
    QVERIFY(satellite.waitForStarted(20000));
    QByteArray err;
    const QByteArray line = "satellite: The settings folder " + QByteArray::fromStdString(config.string()) +
                            " cannot be written (Permission denied): changes are not kept\n";
    QTRY_VERIFY_WITH_TIMEOUT(
        (err += satellite.readAllStandardError()).contains(line) || satellite.state() == QProcess::NotRunning, 20000);
    QTest::qWait(500); // a second line would come at once
    err += satellite.readAllStandardError();
    const bool ran = satellite.state() == QProcess::Running;
    satellite.kill();
    satellite.waitForFinished(5000);
    chmod(config.c_str(), 0755);
    if (!ran && satellite.exitCode() == 122)
      QSKIP("the unprivileged user could not be become");
    QVERIFY2(ran, err.constData());
    QCOMPARE(err.count(line), 1);
  }
};

QTEST_MAIN(UnreadableFilesTest)
#include "test_unreadable_files.moc"
