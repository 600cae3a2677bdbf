// Pictures of the window for a person to judge, taken when
// KORVANE_SCREENSHOTS names a folder (run it under a real display, e.g.
// xvfb-run); otherwise skipped. Once at the window's design size, once
// filling the screen it runs on (a netbook's, or one at 200 %).

#include "app/tabs/multifeed_tab.h"
#include "app/tabs/satellites_tab.h"
#include "app/tabs/sun_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;

namespace {

// The window with something to show on every tab, each tab saved as
// <folder>/<name><suffix>.png.
void shootEveryTab(test::WindowFixture &f, const QString &folder, const QString &suffix) {
  // Transponders for the Tuner tab's list, as an import would leave them.
  test::writeFile(f.program.path() / "0360.ini",
                  "[DVB]\r\n0=6\r\n1=11727,V,27500,34\r\n2=11766,H,27500,34\r\n3=11880,V,27500,34\r\n"
                  "4=12130,H,27500,34\r\n5=12226,V,27500,34\r\n6=12380,H,27500,34\r\n");
  // A March morning in the catalogue's default site, so the sun casts its
  // shadow and the compass shows both directions.
  f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 3, 17));
  f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
  f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(7, 30, 0));
  auto shot = [&](int tab, const char *name) {
    f.window().pages()->setCurrentIndex(tab);
    QTest::qWait(200);
    QVERIFY(f.window().grab().save(folder + "/" + name + suffix + ".png"));
  };
  f.window().satellitesTab()->selectRow(20);
  shot(0, "site");
  shot(1, "satellites");
  f.find<QPushButton>("Button7")->click();
  shot(2, "sun");
  // A feed on either side of the centre (36.0 E): 28.2 E to the west and
  // 42.0 E to the east.
  auto *mf = f.window().findChild<MultiFeedTab *>();
  mf->centreList()->setCurrentIndex(20);
  mf->feedList()->setCurrentIndex(15);
  mf->onCalculateClicked();
  mf->feedList()->setCurrentIndex(24);
  mf->onCalculateClicked();
  shot(3, "multifeed");
  // A scan of the satellite's transponders, then some seconds of the
  // meter, so the list and the strip chart show readings.
  f.window().pages()->setCurrentIndex(4);
  auto *tuner = f.window().findChild<TunerTab *>();
  tuner->loadTransponderFile("0360");
  f.find<QPushButton>("Button16")->click();
  QTest::qWaitFor([&] { return !tuner->scanRunning(); }, 10000);
  f.find<QPushButton>("SetTuner")->click();
  QTest::qWait(3000);
  shot(4, "tuner");
  // The dish's wiring: a DiSEqC 1.0 switch behind a 1.1 switch and a USALS
  // motor, scrolled into view with its motor panel, which has just sent the
  // dish to the chosen satellite.
  f.find<QRadioButton>("DiSEqCascade")->click();
  f.find<QRadioButton>("LNB2")->click();
  f.find<QSpinBox>("UncommittedPort")->setValue(5);
  f.find<QComboBox>("Motor")->setCurrentIndex(2);
  f.find<QPushButton>("MotorGoto")->click();
  QWidget *panel = f.find<QWidget>("MotorPanel");
  for (QWidget *w = panel; w != nullptr; w = w->parentWidget())
    if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
      scroll->ensureWidgetVisible(f.find<QWidget>("DiSEqCSettings"), 0, 0);
      scroll->ensureWidgetVisible(panel, 0, 0);
      break;
    }
  QTest::qWait(200);
  QVERIFY(f.window().grab().save(folder + "/tuner-wiring" + suffix + ".png"));
  f.find<QPushButton>("MotorHalt")->click();
}

} // namespace

class ScreenshotTest : public QObject {
  Q_OBJECT
private slots:
  // The window at its design size.
  void tabs() {
    const QByteArray folder = qgetenv("KORVANE_SCREENSHOTS");
    if (folder.isEmpty())
      QSKIP("KORVANE_SCREENSHOTS is not set");
    test::WindowFixture f;
    f.show();
    f.window().showNormal();
    f.window().resize(1000, 740);
    shootEveryTab(f, folder, "");
  }

  // The Tuner tab after an unattended scan over a card that refuses one
  // transponder and a list with a row that has no frequency, filling the
  // screen: the marks in the grid, the line under it on the refused row, and
  // the counts in the status bar. Saved as tuner-scan-marks<screen>.png.
  void scanMarks() {
    const QByteArray folder = qgetenv("KORVANE_SCREENSHOTS");
    if (folder.isEmpty())
      QSKIP("KORVANE_SCREENSHOTS is not set");
    test::WindowFixture f("Tornel2", [](const std::filesystem::path &device) {
      test::writeFile(device / "card_adapter.cfg", "fail = SetFrequency(11766000)\n");
    });
    test::writeFile(f.program.path() / "0360.ini",
                    "[DVB]\r\n0=7\r\n1=11727,V,27500,34\r\n2=11766,H,27500,34\r\n3=11880,V,27500,34\r\n"
                    "5=12226,V,27500,34\r\n6=12380,H,27500,34\r\n7=12604,L,30000,23,S2\r\n");
    f.show();
    const QScreen *screen = QGuiApplication::primaryScreen();
    f.window().setGeometry(screen->availableGeometry());
    f.window().pages()->setCurrentIndex(4);
    auto *tuner = f.window().findChild<TunerTab *>();
    tuner->loadTransponderFile("0360");
    f.find<QPushButton>("Button16")->click();
    QTest::qWaitFor([&] { return !tuner->scanRunning(); }, 10000);
    auto *grid = f.find<QTableView>("NextGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::qWait(200);
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    QVERIFY(f.window().grab().save(QString("%1/tuner-scan-marks-%2x%3.png")
                                       .arg(QString::fromLocal8Bit(folder))
                                       .arg(pixels.width())
                                       .arg(pixels.height())));
  }

  // The window filling this screen, as when maximized, named after the
  // screen's size in pixels and its scale: satellites-1024x600.png, and
  // satellites-1920x1080-at200.png under QT_SCALE_FACTOR=2.
  void tabsFillingTheScreen() {
    const QByteArray folder = qgetenv("KORVANE_SCREENSHOTS");
    if (folder.isEmpty())
      QSKIP("KORVANE_SCREENSHOTS is not set");
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = screen->devicePixelRatio();
    const QSize pixels = screen->geometry().size() * scale;
    QString suffix = QString("-%1x%2").arg(pixels.width()).arg(pixels.height());
    if (scale != 1)
      suffix += QString("-at%1").arg(qRound(scale * 100));
    test::WindowFixture f;
    f.show();
    f.window().setGeometry(screen->availableGeometry());
    shootEveryTab(f, folder, suffix);
  }
};

QTEST_MAIN(ScreenshotTest)
#include "test_screenshots.moc"
