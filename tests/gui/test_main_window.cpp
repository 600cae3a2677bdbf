// The main window as a whole: tabs, menus, status bar, the settings table,
// version, About, the web and mail addresses, the language file.

#include "app/settings_table.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

using namespace korvane;
namespace fs = std::filesystem;

class MainWindowTest : public QObject {
  Q_OBJECT
private slots:
  void hasItsTabsMenusAndStatusPanels() {
    test::WindowFixture f;
    QCOMPARE(f.window().windowTitle(), QString("Korvane"));
    QTabWidget *pages = f.window().pages();
    const QStringList captions = {"Site", "Satellites", "Sun", "MultiFeed", "Tuner"};
    const QStringList names = {"AdvTabSheet3", "AdvTabSheet1", "AdvTabSheet2", "AdvTabSheet4", "AdvTabSheet5"};
    QCOMPARE(pages->count(), 5);
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(pages->tabText(i), captions[i]);
      QCOMPARE(pages->widget(i)->objectName(), names[i]);
    }
    QStringList menus;
    for (QAction *a : f.window().menuBar()->actions())
      menus << a->text();
    QCOMPARE(menus, QStringList({"&File", "&View", "&Help"}));
    const int widths[3] = {250, 250, 50};
    for (int i = 0; i < 3; ++i)
      QCOMPARE(f.window().statusPanel(i)->width(), widths[i]);
    // The View entries show their tabs.
    f.show();
    f.window().findChild<QAction *>("ViewSun")->trigger();
    QCOMPARE(pages->currentIndex(), 2);
  }

  void firstStartWritesEveryDefaultAndARestartRestoresChanges() {
    test::WindowFixture f;
    f.show();
    QVERIFY(f.window().initialised());
    for (const auto &s : kSiteSettings)
      QCOMPARE(f.siteSettings->readInt(s.name), std::optional<int32_t>(s.defaultValue));

    // Typed values are stored at once, rounded to the nearest integer, ties to even.
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    auto *width = f.find<NumberEdit>("NxSpinEdit7");
    lat->setText("50.5");
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(50));
    width->setText("801");
    f.find<QComboBox>("NxComboBox2")->setCurrentIndex(1);

    f.restart();
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("50"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit7")->text(), QString("801"));
    QCOMPARE(f.find<QComboBox>("NxComboBox2")->currentIndex(), 1);
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit2")->text(), QString("46"));
  }

  void numberFieldsTakeOnlyNumbers() {
    test::WindowFixture f;
    f.show();
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    lat->clear();
    QTest::keyClicks(lat, "-1x2.5");
    QCOMPARE(lat->text(), QString("-12.5"));
    QTest::keyClick(lat, Qt::Key_Up);
    QCOMPARE(lat->text(), QString("-11.5"));
  }

  void aboutShowsTheVersion() {
    test::WindowFixture f;
    f.window().About1Click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.messages.shown[0].text), QString("Велмора ТВ: Помощник установщика v.1.10.0.45"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Velmora TV "));
  }

  void wwwAndEmailOpenTheMakersAddresses() {
    test::WindowFixture f;
    f.window().WWW1Click();
    f.window().Email1Click();
    QCOMPARE(f.shell.opened.size(), size_t(2));
    QCOMPARE(f.shell.opened[0], std::string("https://www.example.org/korvane/"));
    QCOMPARE(f.shell.opened[1], std::string("mailto:support@example.org?subject=KorvaneVelmoraTV%20support&body=Hi!%0d"
                                            "My%20name%20is%20%0d%20Windows%20version%20:%20%0d%20Program%20version%20"
                                            ":1.10.0.45"));
  }

  void languageFileReplacesTheTexts() {
    test::ProgramCopy probe;
    QVERIFY(fs::exists(probe.path() / "translations" / "sat_ru.lng"));
    test::WindowFixture f;
    fs::copy_file(f.program.path() / "translations" / "sat_ru.lng", f.program.path() / "sat.lng");
    f.restart();
    QCOMPARE(f.window().pages()->tabText(4), QString("Тюнер"));
    QCOMPARE(f.window().pages()->tabText(0), QString("Место"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
