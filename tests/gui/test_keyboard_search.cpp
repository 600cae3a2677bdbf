// The window from the keyboard: Tab out of the satellite list, the Site tab
// in reading order, the help closed with Esc or Ctrl+W, each "?" at its own
// help topic, and the city box that finds a city by any part of its entry and
// changes the site only when one is picked.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/views/catalogue_model.h"
#include "app/widgets/city_box.h"
#include "gui_support.h"
#include "platform/widgets/help_viewer.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QtTest>

using namespace korvane;

namespace {

QWidget *helpWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == "HelpWindow")
      return w;
  return nullptr;
}

// The named control that holds the focus (a field's inner editor counts as
// the field).
QString focusName() {
  for (QWidget *w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
      return w->objectName();
  return {};
}

// The texts the search list of the city box offers now.
QStringList offered(CityBox *box) {
  QStringList texts;
  QAbstractItemModel *m = box->search()->completionModel();
  for (int i = 0; i < m->rowCount(); ++i)
    texts << m->index(i, 0).data().toString();
  return texts;
}

std::optional<int32_t> stored(test::WindowFixture &f, const char *name) { return f.siteSettings->readInt(name); }

} // namespace

class KeyboardSearchTest : public QObject {
  Q_OBJECT
private slots:
  // Tab leaves the list with the satellite as it was; the arrows still move
  // within the list, Down to the next satellite.
  void tabLeavesTheSatelliteList() {
    test::WindowFixture f;
    f.show();
    f.window().pages()->setCurrentIndex(1);
    SatellitesTab *tab = f.window().satellitesTab();
    tab->selectRow(20);
    QTableView *list = tab->list();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    for (int i = 0; i < 3; ++i) // Right walks the cells of the row
      QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(tab->selectedRow(), 20);
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY2(!list->hasFocus(), qPrintable(focusName()));
    QCOMPARE(tab->selectedRow(), 20);
    QCOMPARE(stored(f, "sat"), std::optional<int32_t>(20));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    const int next = tab->model()->idAt(tab->model()->displayRowOf(20) + 1);
    QCOMPARE(tab->selectedRow(), next);
    QCOMPARE(stored(f, "sat"), std::optional<int32_t>(next));
  }

  // Each row from left to right, the rows from the top; the date and time
  // fields step through their parts (day, month, year) before Tab leaves them.
  void siteTabFollowsReadingOrder() {
    test::WindowFixture f;
    f.show();
    f.window().pages()->setCurrentIndex(0);
    f.find<QWidget>("NxSpinEdit1")->setFocus();
    QTRY_COMPARE(focusName(), QString("NxSpinEdit1"));
    QStringList order{focusName()};
    for (int i = 0; i < 30 && order.last() != "Button5"; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (focusName() != order.last())
        order << focusName();
    }
    QCOMPARE(order, QStringList({"NxSpinEdit1", "NxSpinEdit2", "NxComboBox1", "NxSpinEdit4", "NxSpinEdit5",
                                 "NxComboBox2", "NxComboBox3", "Button2", "PasteButton", "NxDatePicker1", "NxTimeEdit1",
                                 "NxTimeEdit2", "NxSpinEdit3", "Button3", "Button5"}));
  }

  void helpClosesWithEscapeAndCtrlW_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
  }

  void helpClosesWithEscapeAndCtrlW() {
    QFETCH(QKeySequence, keys);
    test::ProgramCopy program;
    auto help = makeHelpWindow(program.folder() + "help/");
    help->showTopic(1070);
    QWidget *window = helpWindow();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keySequence(window->findChild<QTextBrowser *>("HelpBrowser"), keys);
    QTRY_VERIFY(!window->isVisible());
    // It opens again as it was.
    help->showContents();
    QVERIFY(window->isVisible());
  }

  // The three "?" of the "Align dish" group and the Sun tab's each open the
  // help at the topic of what they stand beside, and say so in a tooltip.
  void eachQuestionButtonOpensItsOwnTopic_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("compass") << "Button8"
                             << "sun_alignment.html"
                             << "compass";
    QTest::newRow("converter") << "Button9"
                               << "look_angles.html"
                               << "rotation";
    QTest::newRow("offset") << "Button10"
                            << "offset_dish.html" << QString();
    QTest::newRow("sun table") << "Button11"
                               << "sun_table.html" << QString();
  }

  void eachQuestionButtonOpensItsOwnTopic() {
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(QString, anchor);
    test::WindowFixture f;
    f.show();
    auto *b = f.find<QPushButton>(qPrintable(button));
    QVERIFY(b != nullptr);
    QCOMPARE(b->text(), QString("?"));
    QVERIFY(!b->toolTip().isEmpty());
    b->click();
    QWidget *window = helpWindow();
    QVERIFY(window != nullptr && window->isVisible());
    auto *browser = window->findChild<QTextBrowser *>("HelpBrowser");
    QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), page);
    QCOMPARE(browser->source().fragment(), anchor);
    if (!anchor.isEmpty()) {
      // The page holds the section, and the help shows it rather than the
      // page's top.
      QVERIFY(browser->toHtml().contains("name=\"" + anchor + "\""));
      QVERIFY(browser->verticalScrollBar()->value() > 0);
    }
    window->close();
  }

  void questionButtonsTellWhatTheyExplain() {
    test::WindowFixture f;
    QSet<QString> tips;
    for (const char *name : {"Button8", "Button9", "Button10", "Button11"})
      tips << f.find<QPushButton>(name)->toolTip();
    QCOMPARE(tips.size(), 4);
  }

  // Typing "Sydney" lists the two cities of that name and chooses neither:
  // the site stays (before, the box jumped to "Syria Aleppo" as the letters
  // came and stored it). Picking from the list chooses the city.
  void typedTextListsTheCitiesThatHoldItAndOnlyAPickChooses() {
    test::WindowFixture f;
    f.show();
    auto *box = f.find<CityBox>("NxComboBox3");
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    box->lineEdit()->setFocus();
    QTest::keyClicks(box->lineEdit(), "Sydney");
    QCOMPARE(offered(box), QStringList({"Australia  Sydney", "Canada Nova Scotia Sydney"}));
    QVERIFY(box->search()->popup()->isVisible());
    QCOMPARE(recomputed.count(), 0);
    QCOMPARE(stored(f, "lat"), std::optional<int32_t>(56));
    QCOMPARE(stored(f, "lon"), std::optional<int32_t>(37));

    // Down to the first entry and Return: Sydney, -33,87 and -151,21 in the
    // table, 33 deg 52.2' S and 151 deg 12.6' E: 33 52' S, 151 13' E.
    QTest::keyClick(box->search()->popup(), Qt::Key_Down);
    QTest::keyClick(box->search()->popup(), Qt::Key_Return);
    const std::pair<const char *, int> sydney[] = {{"lat", 33},  {"latm", 52}, {"n", 1},
                                                   {"lon", 151}, {"lonm", 13}, {"e", 0}};
    for (const auto &[name, value] : sydney)
      QCOMPARE(stored(f, name), std::optional<int32_t>(value));
    QCOMPARE(recomputed.count(), 1);
    QCOMPARE(box->lineEdit()->text(), QString("Australia  Sydney"));
  }

  // Any part of the entry: a country lists its cities, in any case.
  void countryListsItsCities() {
    test::WindowFixture f;
    f.show();
    auto *box = f.find<CityBox>("NxComboBox3");
    box->lineEdit()->setFocus();
    QTest::keyClicks(box->lineEdit(), "nEPAL");
    QCOMPARE(offered(box), QStringList({"Nepal  Kathmandu", "Nepal  Pokhara"}));
    // Return on a text that two cities hold chooses neither.
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(recomputed.count(), 0);
    QCOMPARE(stored(f, "lat"), std::optional<int32_t>(56));
  }

  // Return on a text that one city alone holds chooses it: Kathmandu, 27,70
  // and -85,32 in the table, 27 deg 42' N and 85 deg 19.2' E.
  void returnOnATextOfOneCityChoosesIt() {
    test::WindowFixture f;
    f.show();
    auto *box = f.find<CityBox>("NxComboBox3");
    box->lineEdit()->setFocus();
    QTest::keyClicks(box->lineEdit(), "kathm");
    QCOMPARE(offered(box), QStringList({"Nepal  Kathmandu"}));
    box->search()->popup()->hide();
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    const std::pair<const char *, int> kathmandu[] = {{"lat", 27}, {"latm", 42}, {"n", 0},
                                                      {"lon", 85}, {"lonm", 19}, {"e", 0}};
    for (const auto &[name, value] : kathmandu)
      QCOMPARE(stored(f, name), std::optional<int32_t>(value));
    QCOMPARE(box->lineEdit()->text(), QString("Nepal  Kathmandu"));
  }

  // The arrows open a list instead of stepping through the cities, the
  // wheel leaves the box alone, and a text left unpicked is given up.
  void arrowsWheelAndLeavingChooseNothing() {
    test::WindowFixture f;
    f.show();
    auto *box = f.find<CityBox>("NxComboBox3");
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    box->lineEdit()->setFocus();
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
    QTest::keyClick(box->lineEdit(), Qt::Key_PageDown);
    box->hidePopup();
    QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(recomputed.count(), 0);

    QTest::keyClicks(box->lineEdit(), "Syd");
    box->search()->popup()->hide();
    f.find<QWidget>("NxSpinEdit1")->setFocus();
    QTRY_COMPARE(box->lineEdit()->text(), QString());
    QCOMPARE(recomputed.count(), 0);
    QCOMPARE(stored(f, "lat"), std::optional<int32_t>(56));
  }
};

QTEST_MAIN(KeyboardSearchTest)
#include "test_keyboard_search.moc"
