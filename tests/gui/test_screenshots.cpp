// Pictures of the window for a person to judge, taken when
// KORVANE_SCREENSHOTS names a folder (run it under a real display, e.g.
// xvfb-run); otherwise skipped.

#include "app/tabs/multifeed_tab.h"
#include "app/tabs/satellites_tab.h"
#include "app/tabs/sun_tab.h"
#include "app/tabs/tuner_tab.h"
#include "gui_support.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace korvane;

class ScreenshotTest : public QObject {
  Q_OBJECT
private slots:
  void tabs() {
    const QByteArray folder = qgetenv("KORVANE_SCREENSHOTS");
    if (folder.isEmpty())
      QSKIP("KORVANE_SCREENSHOTS is not set");
    test::WindowFixture f;
    f.window().resize(1000, 740);
    f.show();
    auto shot = [&](int tab, const char *name) {
      f.window().pages()->setCurrentIndex(tab);
      QTest::qWait(200);
      QVERIFY(f.window().grab().save(QString(folder) + "/" + name + ".png"));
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
    mf->Button12Click();
    mf->feedList()->setCurrentIndex(24);
    mf->Button12Click();
    shot(3, "multifeed");
    // Some seconds of the meter, so the strip chart shows a history.
    f.find<QPushButton>("SetTuner")->click();
    f.window().pages()->setCurrentIndex(4);
    QTest::qWait(3000);
    shot(4, "tuner");
  }
};

QTEST_MAIN(ScreenshotTest)
#include "test_screenshots.moc"
