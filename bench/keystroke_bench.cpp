// A keystroke in a site field to the repainted window: the field stores
// itself, the whole catalogue is recomputed, the selected satellite's panel is
// redrawn, and the window paints. Qt's benchmark loop times it.

#include "gui_support.h"

#include "app/widgets/number_edit.h"

#include <QtTest>

using namespace korvane;

class KeystrokeBench : public QObject {
  Q_OBJECT
private slots:
  void latitudeMinuteKeystrokeToRepaint() {
    test::WindowFixture f;
    f.show();
    auto *minutes = f.find<NumberEdit>("NxSpinEdit2");
    minutes->setFocus();
    QBENCHMARK {
      QTest::keyClick(minutes, Qt::Key_Up); // one step: store, recompute, redraw
      f.window().repaint();
    }
  }
};

QTEST_MAIN(KeystrokeBench)
#include "keystroke_bench.moc"
