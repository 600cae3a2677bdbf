// The window and korvane start from the same stored settings and must do the
// same with them: a stored latitude of 95 is 90 N for both, and with C-Band,
// DiSEqC 1.0 port 3 and 3800 MHz stored, "Set Tuner" and `korvane tune
// --dry-run` put the same switch bytes, frequency and oscillator on the cable.

#include "app/tabs/site_tab.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"
#include "tuner/device_plugin.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <sstream>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

struct Run {
  int status = -1;
  QStringList out;
  QString err;
};

// A run of the copy's korvane over the fixture's settings folder.
Run runKorvane(test::WindowFixture &f, const QStringList &arguments) {
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(f.settings.folder().path().string()));
  cli.setProcessEnvironment(env);
  cli.start(QString::fromStdString((f.program.path() / "korvane").string()), arguments);
  Run r;
  if (!cli.waitForFinished(30000))
    return r;
  r.status = cli.exitCode();
  r.out = QString(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  r.err = QString(cli.readAllStandardError());
  return r;
}

} // namespace

class FrontEndsAgreeTest : public QObject {
  Q_OBJECT
private slots:
  void theStoredSiteAndTuneAreTheSameForBoth() {
    test::WindowFixture f("Recording", [](const fs::path &device) {
      fs::copy_file(test::fixturePlugin("Recording"), device / pluginFileName("Recording"));
    });
    for (const auto &[name, value] :
         std::vector<std::pair<std::string, int>>{{"lat", 95}, {"lnbtype", 2}, {"diseqc", 1}, {"port", 3}, {"freq", 3800}})
      f.siteSettings->writeInt(name, value);
    f.siteSettings->flush();
    f.show();

    // The site: 90 N in the window's field and for korvane.
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->value(), 90.0);
    const Run angles = runKorvane(f, {"angles", "--sat", "0", "--zone", "3"});
    QCOMPARE(angles.status, 0);
    QVERIFY2(angles.err.contains("using 90:00N, as the window does"), qPrintable(angles.err));

    // The tune: what "Set Tuner" put on the cable against the dry run.
    const fs::path log = f.program.path() / "messages.log";
    fs::remove(log);
    QVERIFY(test::tuneAndWait(*f.window().tunerTab()));
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown.front().text.c_str());
    std::vector<QString> cable;
    std::istringstream in(test::readFile(log));
    for (std::string line; std::getline(in, line);)
      cable.push_back(QString::fromStdString(line));
    QVERIFY(!cable.empty());

    const Run dry = runKorvane(f, {"tune", "--dry-run"});
    QCOMPARE(dry.status, 0);
    QStringList switchBytes;
    QString frequency, lof;
    for (const QString &line : dry.out) {
      if (line.startsWith("Frequency="))
        frequency = line.mid(10);
      else if (line.startsWith("LOF="))
        lof = line.mid(4);
      else if (frequency.isEmpty() && !line.contains('='))
        switchBytes << line;
    }
    QCOMPARE(switchBytes.value(0), QString("E0 10 38 F8")); // port C
    QCOMPARE(QStringList(cable.begin(), cable.end() - 1), switchBytes);
    // "tune <frequency kHz> <oscillator kHz> <tone> <volts>"
    const QStringList tune = cable.back().split(' ');
    QCOMPARE(tune.value(0), QString("tune"));
    QCOMPARE(tune.value(1), frequency);
    QCOMPARE(tune.value(2), lof);
    QCOMPARE(lof, QString("5150000"));
  }
};

QTEST_MAIN(FrontEndsAgreeTest)
#include "test_front_ends_agree.moc"
