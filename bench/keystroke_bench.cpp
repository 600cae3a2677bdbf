// A keystroke in a site field to the repainted window: the field stores
// itself, the whole catalogue is recomputed, the selected satellite's panel is
// redrawn, and the window paints. Qt's benchmark loop times it.

#include "gui_support.h"

#include "app/tabs/satellites_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/widgets/number_edit.h"

#include <QElapsedTimer>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstdio>
#include <fstream>

using namespace korvane;

class KeystrokeBench : public QObject {
  Q_OBJECT

  // The program copy's files were written just now, and pictures are only
  // kept once their files have been left alone for a second (as an installed
  // program's have): the timing starts after that.
  static void settle() { QTest::qWait(1100); }

  // A minute step in the latitude field: the field stores itself, the whole
  // catalogue is recomputed, the selected satellite's panel is redrawn and
  // the window paints; with `eventLoop`, what the keystroke leaves for later
  // (posted updates, the settings file's write a moment after the change)
  // runs and counts as well, as in the program. The steps go up and down in
  // turn: the minutes stay below 60, so no step is refused.
  static void keystrokes(bool eventLoop) {
    test::WindowFixture f;
    f.show();
    settle();
    auto *minutes = f.find<NumberEdit>("NxSpinEdit2");
    minutes->setFocus();
    bool up = true;
    QBENCHMARK {
      QTest::keyClick(minutes, up ? Qt::Key_Up : Qt::Key_Down);
      up = !up;
      f.window().repaint();
      if (eventLoop)
        QCoreApplication::processEvents();
    }
  }

private slots:
  void latitudeMinuteKeystrokeToRepaint() { keystrokes(false); }
  void latitudeMinuteKeystrokeWithEventLoop() { keystrokes(true); }

  // A receiver's list of almost 16 MiB, the most a list may hold (one
  // attribute of references, each decoded) imported from the Tuner tab: the largest gap
  // between two ticks of a 5 ms timer on the window's thread while it is
  // read, and the import's whole time.
  void eventLoopWhileA16MiBListImports() {
    test::WindowFixture f;
    f.show();
    settle();
    const std::filesystem::path list = f.program.path() / "hostile.xml";
    {
      std::ofstream out(list, std::ios::binary);
      out << "<satellites>\n<sat name=\"x\" flags=\"0\" position=\"130\">\n<transponder frequency=\"";
      std::string references;
      while (references.size() < (16u << 20) - 200)
        references += "&amp;";
      out << references << "\"/>\n</sat>\n</satellites>\n";
    }
    f.listFiles.file = list.string();
    f.window().satellitesTab()->selectRow(10);
    TunerTab *tuner = f.window().tunerTab();
    QTimer tick;
    QElapsedTimer sinceTick, whole;
    qint64 largestGapMs = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { largestGapMs = std::max(largestGapMs, sinceTick.restart()); });
    tick.start(5);
    sinceTick.start();
    whole.start();
    f.find<QPushButton>("ImportFromFile")->click();
    QVERIFY2(tuner->importRunning(), f.messages.shown.empty() ? "no import" : f.messages.shown.back().text.c_str());
    QVERIFY(QTest::qWaitFor([&] { return !tuner->importRunning(); }, 60000));
    largestGapMs = std::max(largestGapMs, sinceTick.elapsed());
    std::printf("16 MiB list imported in %lld ms; the window's largest gap between two ticks: %lld ms (%s)\n",
                static_cast<long long>(whole.elapsed()), static_cast<long long>(largestGapMs),
                f.messages.shown.empty() ? "no message" : f.messages.shown.back().text.substr(0, 80).c_str());
  }

  // The window's thread while the device works on its own: the largest gap
  // between two ticks of a 5 ms timer during five rounds of a tune with
  // DiSEqC 1.0 cascaded with 1.1 and its tone burst (the pauses between the
  // messages) and a motor sent to a stored position, with the meter reading
  // the status as the dish turns.
  void eventLoopWhileACascadedTuneAndAMotorMove() {
    test::WindowFixture f;
    f.show();
    settle();
    TunerTab *tuner = f.window().tunerTab();
    f.find<QRadioButton>("DiSEqCascade")->click();
    auto *motor = f.find<QComboBox>("Motor");
    motor->setCurrentIndex(1); // DiSEqC 1.2
    tuner->motorChosen();
    QTimer tick;
    QElapsedTimer sinceTick, whole;
    qint64 largestGapMs = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { largestGapMs = std::max(largestGapMs, sinceTick.restart()); });
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(5);
    sinceTick.start();
    whole.start();
    int tunes = 0;
    for (int round = 0; round < 5; ++round) {
      if (test::tuneAndWait(*tuner))
        ++tunes;
      f.find<QPushButton>("MotorGoto")->click();
      QTest::qWait(500); // the dish turns; the meter reads meanwhile
    }
    largestGapMs = std::max(largestGapMs, sinceTick.elapsed());
    std::printf("%d cascaded tunes and motor moves in %lld ms; the window's largest gap between two ticks: %lld ms "
                "(%s)\n",
                tunes, static_cast<long long>(whole.elapsed()), static_cast<long long>(largestGapMs),
                largestGapMs <= 50 ? "within 50 ms" : "MORE THAN 50 ms");
  }
};

QTEST_MAIN(KeystrokeBench)
#include "keystroke_bench.moc"
