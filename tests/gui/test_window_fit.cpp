// The window on the screen it runs on: ctest runs this on a netbook's
// 1024 x 600 screen, on a 1920 x 1080 screen at 200 % (960 x 540 logical
// pixels) and on the test platform's own. The window opens within the
// screen, its minimum size fits a netbook, and on every tab each named
// control is shown whole, or is after its page scrolls to it.

#include "app/main_window.h"
#include "common/settings_table.h"
#include "app/tabs/site_tab.h"
#include "app/window_place.h"
#include "gui_support.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace korvane;

namespace {

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A window that fills the screen, as a maximized one does where a window
// manager maximizes it.
void fillScreen(test::WindowFixture &f) {
  f.window().setGeometry(available());
  QTest::qWait(50);
}

// Why `control` on the page `tab` cannot be seen whole once its page's
// scroll area has scrolled to it; empty when it can.
QString unseen(QWidget *tab, QWidget *control) {
  auto *scroll = tab->findChild<QScrollArea *>(tab->objectName() + "Scroll");
  if (scroll == nullptr)
    return "the page does not scroll";
  // The whole control, not only a field's text cursor as
  // ensureWidgetVisible() takes it.
  const QPoint centre = control->mapTo(scroll->widget(), control->rect().center());
  scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2 + 1);
  QWidget *view = scroll->viewport();
  const QRect shown(control->mapTo(view, QPoint(0, 0)), control->size());
  // Lists and text boxes larger than the view scroll themselves; a box
  // larger than the view is seen in parts, each of its controls whole.
  const bool inParts = qobject_cast<QAbstractScrollArea *>(control) != nullptr ||
                       !control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
  const QRect seen = shown.intersected(view->rect());
  if (seen != shown && !(inParts && !seen.isEmpty()))
    return QString("shown at %1,%2 %3x%4 in a view of %5x%6")
        .arg(shown.x())
        .arg(shown.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(view->width())
        .arg(view->height());
  // Within each box around it, so no box cuts it.
  for (QWidget *w = control; w->parentWidget() != scroll->widget(); w = w->parentWidget())
    if (!w->parentWidget()->rect().contains(w->geometry()))
      return QString("cut by %1").arg(w->parentWidget()->objectName());
  // No smaller than it needs to be read or used: its own minimum size where
  // it was given one (a "?" is narrower than a button's usual least), else
  // what its style asks for.
  const auto *label = qobject_cast<const QLabel *>(control);
  const bool wraps = label != nullptr && label->wordWrap();
  const QSize hint = control->minimumSizeHint();
  const QSize least = QSize(control->minimumWidth() > 0 ? control->minimumWidth() : hint.width(),
                            control->minimumHeight() > 0 ? control->minimumHeight() : hint.height())
                          .boundedTo(control->maximumSize());
  if (!wraps && (control->width() < least.width() || control->height() < least.height()))
    return QString("squeezed to %1x%2 below %3x%4")
        .arg(control->width())
        .arg(control->height())
        .arg(least.width())
        .arg(least.height());
  return {};
}

// The named controls a tab shows: the page's own boxes and controls, not
// the parts of a list or a field that Qt names for itself.
QList<QWidget *> namedControls(QWidget *tab) {
  QList<QWidget *> controls;
  auto *scroll = tab->findChild<QScrollArea *>(tab->objectName() + "Scroll");
  for (QWidget *w : tab->findChildren<QWidget *>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisibleTo(tab) || w == scroll ||
        (scroll != nullptr && w == scroll->widget()))
      continue;
    bool insideAList = false;
    for (QWidget *p = w->parentWidget(); p != tab; p = p->parentWidget())
      insideAList = insideAList || (qobject_cast<QAbstractScrollArea *>(p) != nullptr && p != scroll);
    if (!insideAList)
      controls << w;
  }
  return controls;
}

} // namespace

class WindowFitTest : public QObject {
  Q_OBJECT
private slots:
  void firstStartOpensWithinTheScreen() {
    test::WindowFixture f;
    f.show();
    const QRect screen = available();
    // The design size where the screen has room for it and its title bar,
    // otherwise maximized.
    const bool room = screen.width() >= 1000 && screen.height() >= 740 + kTitleBarAllowance;
    if (room) {
      QCOMPARE(f.window().size(), QSize(1000, 740));
      QVERIFY(!f.window().isMaximized());
    } else {
      QVERIFY(f.window().isMaximized());
    }
    QVERIFY2(screen.contains(f.window().geometry()), qPrintable(QString("%1x%2 at %3,%4 on a screen of %5x%6")
                                                                    .arg(f.window().width())
                                                                    .arg(f.window().height())
                                                                    .arg(f.window().x())
                                                                    .arg(f.window().y())
                                                                    .arg(screen.width())
                                                                    .arg(screen.height())));
    // Small enough for a netbook, and for 1920 x 1080 at 200 %.
    const QSize least = f.window().minimumSizeHint().expandedTo(f.window().minimumSize());
    qInfo("least size %dx%d", least.width(), least.height());
    QVERIFY2(least.width() <= 960 && least.height() <= 500,
             qPrintable(QString("minimum %1x%2").arg(least.width()).arg(least.height())));
  }

  // Every named control of every tab, with the window filling the screen.
  void everyControlIsShownOrReachedByScrolling() {
    test::WindowFixture f;
    f.show();
    fillScreen(f);
    QTabWidget *pages = f.window().pages();
    int checked = 0;
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      QWidget *tab = pages->widget(i);
      QTest::qWait(20);
      // The page holds its scroll area alone: no control was left lying
      // over it.
      const QList<QWidget *> onPage = tab->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
      QCOMPARE(onPage.size(), 1);
      QCOMPARE(onPage.front()->objectName(), tab->objectName() + "Scroll");
      const QList<QWidget *> controls = namedControls(tab);
      QVERIFY(!controls.isEmpty());
      for (QWidget *control : controls) {
        const QString why = unseen(tab, control);
        QVERIFY2(why.isEmpty(), qPrintable(QString("%1 on %2: %3").arg(control->objectName(), tab->objectName(), why)));
        ++checked;
      }
    }
    QVERIFY(checked > 100);
  }

  // Turning the wheel down a page that scrolls, over a hemisphere list or
  // the date on the way, scrolls the page and changes neither; a box that
  // has the focus takes the wheel.
  void theWheelScrollsThePageOverABoxWithoutTheFocus() {
    test::WindowFixture f;
    f.show();
    f.window().showNormal();
    f.window().resize(kLeastWindowSize);
    QTest::qWait(50);
    auto *scroll = f.window().siteTab()->findChild<QScrollArea *>("AdvTabSheet3Scroll");
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    auto *hemisphere = f.find<QComboBox>("NxComboBox1");
    auto *date = f.find<QDateEdit>("NxDatePicker1");
    const QDate day = date->date();
    f.find<QWidget>("Button2")->setFocus();
    const auto turn = [](QWidget *w) {
      QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(w, &wheel);
    };
    turn(hemisphere);
    turn(date);
    QCOMPARE(hemisphere->currentIndex(), 0);
    QCOMPARE(f.siteSettings->readInt("n"), std::optional<int32_t>(0));
    QCOMPARE(date->date(), day);
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
    hemisphere->setFocus();
    QTRY_VERIFY(hemisphere->hasFocus());
    turn(hemisphere);
    QCOMPARE(hemisphere->currentIndex(), 1);
  }

  // A kept place is fitted to the screen that holds it, or to this one when
  // no screen does (a second monitor taken away).
  void aKeptPlaceIsFittedToTheScreen_data() {
    const QRect s = available();
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QRect>("opened");
    QTest::newRow("within") << QRect(s.left() + 20, s.top() + 10, 600, 400)
                            << QRect(s.left() + 20, s.top() + 10, 600, 400);
    // Off to the right: moved in until its right edge meets the screen's.
    QTest::newRow("right of the screen") << QRect(s.right() + 500, s.top() + 10, 600, 400)
                                         << QRect(s.right() + 1 - 600, s.top() + 10, 600, 400);
    QTest::newRow("above and left") << QRect(s.left() - 3000, s.top() - 50, 600, 400)
                                    << QRect(s.left(), s.top(), 600, 400);
    // Larger than the screen: the screen's size, at its corner.
    QTest::newRow("larger than the screen") << QRect(s.left() + 100, s.top() + 100, 4000, 3000) << s;
  }

  void aKeptPlaceIsFittedToTheScreen() {
    QFETCH(QRect, kept);
    QFETCH(QRect, opened);
    test::WindowFixture f;
    const int values[] = {kept.left(), kept.top(), kept.width(), kept.height(), 0};
    for (int i = 0; i < 5; ++i)
      f.siteSettings->writeInt(kWindowSettings[i], values[i]);
    f.restart();
    // The desktop may move it on by the width of its frame, no more.
    const QRect got = f.window().geometry();
    const QRect frame = f.window().frameGeometry();
    QCOMPARE(got.size(), opened.size());
    QVERIFY2(got.left() >= opened.left() && got.left() <= opened.left() + (got.left() - frame.left()) &&
                 got.top() >= opened.top() && got.top() <= opened.top() + (got.top() - frame.top()),
             qPrintable(QString("at %1,%2").arg(got.left()).arg(got.top())));
  }
};

QTEST_MAIN(WindowFitTest)
#include "test_window_fit.moc"
