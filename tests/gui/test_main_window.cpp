// The main window as a whole: tabs, menus, status bar, the settings table,
// version, About, the web and mail addresses, the language file.

#include "common/settings_table.h"
#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/version.h"
#include "app/views/align_dish_panel.h"
#include "app/views/sun_shadow.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <limits>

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

  // The Tuner tab's settings, the window's size and place and its tab come
  // back at the next start, each under its own name in the table.
  void tunerSettingsWindowAndTabSurviveARestart() {
    test::TempFolder sound; // the tone plays on ALSA's null device
    test::writeFile(sound.path() / "asound.conf", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    qputenv("ALSA_CONFIG_PATH", QByteArray::fromStdString((sound.path() / "asound.conf").string()));
    test::WindowFixture f;
    f.show();
    for (const auto &s : kTunerSettings) // written at the first start
      QCOMPARE(f.siteSettings->readInt(s.name), std::optional<int32_t>(s.defaultValue));
    // Every setting away from its design value: type "Other" with its own
    // oscillators, a frequency inside the band they give (9 000 000 + 950 000
    // kHz to 10 000 000 + 2 150 000 kHz: 9950 to 12150 MHz), ...
    f.find<QComboBox>("LNBType")->setCurrentIndex(3);
    f.window().tunerTab()->onLnbTypeChosen();
    const std::pair<const char *, QString> texts[] = {
        {"Lof1", "9000000"}, {"Switch", "11300000"}, {"Lof2", "10000000"}, {"Freq", "12100"}, {"symbolrate2", "27500"}};
    for (const auto &[name, text] : texts)
      f.find<QLineEdit>(name)->setText(text);
    f.find<QComboBox>("ComboBox2")->setCurrentIndex(1);
    f.find<QCheckBox>("LNBPower")->click();
    f.find<QRadioButton>("DiSEq10")->click();
    f.find<QRadioButton>("LNB3")->click();
    f.find<QCheckBox>("CheckBox1sound")->click();
    f.find<QComboBox>("ComboBox3")->setCurrentIndex(1);
    QVERIFY(f.messages.shown.empty());
    const int expected[] = {12100, 27500, 1, 3, 9000000, 11300000, 10000000, 0, 1, 3, 1, 1};
    for (size_t i = 0; i < kTunerSettings.size(); ++i) // stored at once
      QCOMPARE(f.siteSettings->readInt(kTunerSettings[i].name), std::optional<int32_t>(expected[i]));
    f.window().pages()->setCurrentIndex(4);
    const QRect place = QGuiApplication::primaryScreen()->availableGeometry().adjusted(30, 20, -60, -40);
    f.window().showNormal();
    f.window().setGeometry(place);

    f.restart();
    for (const auto &[name, text] : texts)
      QCOMPARE(f.find<QLineEdit>(name)->text(), text);
    QCOMPARE(f.find<QComboBox>("LNBType")->currentText(), QString("Other"));
    QVERIFY(f.find<QLineEdit>("Lof2")->isEnabled()); // as "Other" has it
    QCOMPARE(f.window().tunerTab()->settings().freqRange, (SpinRange{9950, 12150}));
    QCOMPARE(f.find<QComboBox>("ComboBox2")->currentIndex(), 1);
    QVERIFY(!f.find<QCheckBox>("LNBPower")->isChecked());
    QVERIFY(f.find<QRadioButton>("DiSEq10")->isChecked());
    QVERIFY(f.find<QRadioButton>("LNB3")->isChecked() && f.find<QRadioButton>("LNB3")->isEnabled());
    QCOMPARE(f.find<QComboBox>("ComboBox3")->currentIndex(), 1);
    QVERIFY(f.find<QCheckBox>("CheckBox1sound")->isChecked());
    QTRY_VERIFY(f.window().tunerTab()->audioOutput()->callbacks() > 0); // the tone is playing
    QCOMPARE(f.window().pages()->currentIndex(), 4);
    QCOMPARE(f.window().geometry(), place);
    QVERIFY(f.messages.shown.empty());
    // The settings that the Parts name keep their names and values.
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(56));
  }

  // Tuner values that the tab would not take are replaced at start and
  // written back; a frequency is put into its type's band as leaving the
  // field does.
  void storedTunerValuesOutOfRangeAreReplacedAtStart_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("restored");
    // With no type stored, Ku-Band at start keeps the design range 0 to
    // 15 000 000 MHz; C-Band's is 3000 to 4200 MHz.
    QTest::newRow("freq below 0") << "freq" << -5 << "Freq"
                                  << "0" << 0;
    QTest::newRow("symbol rate above 100000") << "symbolrate" << 250000 << "symbolrate2"
                                              << "100000" << 100000;
    QTest::newRow("type 9") << "lnbtype" << 9 << "LNBType"
                            << "Ku-Band" << 0;
    QTest::newRow("LOF 1 nine digits") << "lof1" << 123456789 << "Lof1"
                                       << "9750000" << 9750000;
    QTest::newRow("port 0") << "port" << 0 << "LNB1"
                            << "checked" << 1;
    QTest::newRow("polarization 5") << "pol" << 5 << "ComboBox2"
                                    << "Vertical" << 0;
  }

  void storedTunerValuesOutOfRangeAreReplacedAtStart() {
    QFETCH(QString, key);
    QFETCH(int, stored);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(int, restored);
    test::WindowFixture f;
    f.siteSettings->writeInt(key.toStdString(), stored);
    f.show();
    QWidget *w = f.find<QWidget>(qPrintable(field));
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
      text = edit->text();
    else if (auto *list = qobject_cast<QComboBox *>(w))
      text = list->currentText();
    else if (auto *button = qobject_cast<QRadioButton *>(w))
      text = button->isChecked() ? "checked" : "unchecked";
    QCOMPARE(text, shown);
    QCOMPARE(f.siteSettings->readInt(key.toStdString()), std::optional<int32_t>(restored));
  }

  // A typed tuning value is stored when complete: "12000" typed over the
  // frequency never stores 1, 12, 120 or 1200 on the way; Enter stores it,
  // and a pause does too.
  void typedTuningValuesAreStoredWhenComplete() {
    test::WindowFixture f;
    f.show();
    auto *freq = f.find<QLineEdit>("Freq");
    const std::optional<int32_t> stored = f.siteSettings->readInt("freq");
    freq->setFocus();
    freq->selectAll();
    QTest::keyClicks(freq, "12000");
    QCOMPARE(f.siteSettings->readInt("freq"), stored);
    QTest::keyClick(freq, Qt::Key_Return);
    QCOMPARE(f.siteSettings->readInt("freq"), std::optional<int32_t>(12000));
    auto *rate = f.find<QLineEdit>("symbolrate2");
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, "27500");
    QVERIFY(f.siteSettings->readInt("symbolrate") != std::optional<int32_t>(27500));
    QTRY_COMPARE_WITH_TIMEOUT(f.siteSettings->readInt("symbolrate"), std::optional<int32_t>(27500), 5000);
  }

  // With the user's decimal comma the list and the dish panel write their
  // angles with it, as every number field reads it.
  void aDecimalCommaLocaleWritesTheAnglesWithIt() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
      test::WindowFixture f;
      f.show();
      const SatelliteCatalogue &c = f.window().catalogue();
      const QAbstractItemModel *list = f.window().satellitesTab()->list()->model();
      bool sawDecimals = false;
      for (int r = 0; r < list->rowCount(); ++r) {
        const QString azimuth = list->index(r, kAzimuthCell + 1).data().toString();
        QVERIFY2(!azimuth.contains('.'), qPrintable(azimuth));
        sawDecimals |= azimuth.contains(',');
      }
      QVERIFY(sawDecimals);
      QVERIFY(c.rows().size() == 180);
    }
    QLocale::setDefault(QLocale::c());
  }

  void aStoredTypeSetsItsBand() {
    test::WindowFixture f;
    f.siteSettings->writeInt("lnbtype", 2);
    f.siteSettings->writeInt("freq", 11044);
    f.show();
    QCOMPARE(f.find<QComboBox>("LNBType")->currentText(), QString("C-Band"));
    QCOMPARE(f.find<QLineEdit>("Lof1")->text(), QString("5150000"));
    QVERIFY(f.find<QLineEdit>("Lof2")->isHidden());
    QCOMPARE(f.find<QLineEdit>("Freq")->text(), QString("4200")); // C-Band: 3000 to 4200 MHz
    QCOMPARE(f.siteSettings->readInt("freq"), std::optional<int32_t>(4200));
  }

  // Values out of range in the stored settings (left by a hand edit or
  // another program): the first activation shows the nearest allowed value
  // or the default instead, writes that back, and the window works on it.
  void storedValuesOutOfRangeAreReplacedAtStart_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("restored");
    QTest::newRow("sat -3") << "sat" << -3 << 0;
    QTest::newRow("sat past the last row") << "sat" << 180 << 0;
    QTest::newRow("sat lowest") << "sat" << std::numeric_limits<int32_t>::min() << 0;
    QTest::newRow("w negative") << "w" << -600 << 1;
    QTest::newRow("h lowest") << "h" << std::numeric_limits<int32_t>::min() << 1;
    QTest::newRow("w highest") << "w" << std::numeric_limits<int32_t>::max() << 10000;
    QTest::newRow("n 2") << "n" << 2 << 0;
    QTest::newRow("e -1") << "e" << -1 << 0;
  }

  void storedValuesOutOfRangeAreReplacedAtStart() {
    QFETCH(QString, key);
    QFETCH(int, stored);
    QFETCH(int, restored);
    test::WindowFixture f;
    const auto shown = [&] {
      if (key == "sat")
        return f.window().satellitesTab()->selectedRow();
      if (key == "n" || key == "e")
        return f.find<QComboBox>(key == "n" ? "NxComboBox1" : "NxComboBox2")->currentIndex();
      return f.find<NumberEdit>(key == "w" ? "NxSpinEdit7" : "NxSpinEdit6")->intValue();
    };
    f.siteSettings->writeInt(key.toStdString(), stored);
    f.show();
    QCOMPARE(shown(), restored);
    QCOMPARE(f.siteSettings->readInt(key.toStdString()), std::optional<int32_t>(restored));
    QVERIFY(!f.window().statusPanel(0)->text().isEmpty());
    QVERIFY(f.window().satellitesTab()->alignPanel()->labelText("Label38").endsWith(QString::fromUtf8("°")));
    f.restart();
    QCOMPARE(shown(), restored);
  }

  // A desktop without a window manager, or one that keeps the focus from new
  // windows, never activates the window: the first activation runs on its
  // first showing all the same, and only once.
  void firstActivationRunsWhenTheWindowIsShownWithoutFocus() {
    test::WindowFixture f;
    f.siteSettings->writeInt("lat", 50);
    f.showWithoutActivation();
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("50"));
    for (const auto &s : kSiteSettings)
      if (std::string(s.name) != "lat")
        QCOMPARE(f.siteSettings->readInt(s.name), std::optional<int32_t>(s.defaultValue));
    int computed = 0;
    for (const SatelliteEntry &row : f.window().catalogue().rows())
      computed += row.cell(kAzimuthCell) != "0" && row.cell(kSunTimeCell) != "0:00";
    QCOMPARE(computed, 180);
    QCOMPARE(f.window().statusPanel(0)->text(), QString("Sirius 4"));

    // A later activation restores nothing again.
    f.siteSettings->writeInt("lat", 10);
    f.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f.window(), &activate);
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("50"));
  }

  // A number field with no range of its own (the site fields turn a minus
  // sign into the other hemisphere).
  void numberFieldsTakeOnlyNumbers() {
    test::WindowFixture f;
    f.show();
    auto *height = f.find<NumberEdit>("ObstacleHeight");
    height->clear();
    QTest::keyClicks(height, "-1x2.5");
    QCOMPARE(height->text(), QString("-12.5"));
    QTest::keyClick(height, Qt::Key_Up);
    QCOMPARE(height->text(), QString("-11.5"));
  }

  // What a typed or pasted text does to the latitude field: the value stored
  // (rounded) and whether everything was recomputed.
  void numberFieldStoresOnlyNumbers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("recomputed");
    QTest::newRow("number") << "type"
                            << "50"
                            << "50" << 50 << true;
    QTest::newRow("tie to even") << "type"
                                 << "50.5"
                                 << "50.5" << 50 << true;
    QTest::newRow("tie up to even") << "type"
                                    << "51.5"
                                    << "51.5" << 52 << true;
    // Beyond 90 the field is refused and shows its last good value.
    QTest::newRow("beyond the range") << "type"
                                      << "3000000000"
                                      << "56" << 56 << false;
    // A minus sign turns the hemisphere; the field keeps the magnitude.
    QTest::newRow("negative") << "type"
                              << "-50"
                              << "50" << 50 << true;
    QTest::newRow("emptied") << "type"
                             << ""
                             << "" << 56 << false;
    QTest::newRow("lone minus") << "type"
                                << "-"
                                << "-" << 56 << false;
    QTest::newRow("paste") << "paste"
                           << "12"
                           << "56" << 56 << false;
    QTest::newRow("shift insert") << "shift insert"
                                  << "12"
                                  << "56" << 56 << false;
    QTest::newRow("middle button") << "middle button"
                                   << "12"
                                   << "56" << 56 << false;
  }

  void numberFieldStoresOnlyNumbers() {
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(int, stored);
    QFETCH(bool, recomputed);
    test::WindowFixture f;
    f.show();
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    const std::string azimuthBefore = f.window().catalogue().row(20).cell(kAzimuthCell);
    QSignalSpy recalculations(f.window().siteTab(), &SiteTab::siteChanged);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (action == "type") {
      lat->selectAll();
      QTest::keyClick(lat, Qt::Key_Backspace);
      QTest::keyClicks(lat, input);
      QTest::keyClick(lat, Qt::Key_Return);
    } else if (action == "paste") {
      clipboard->setText(input);
      QTest::keySequence(lat, QKeySequence::Paste);
    } else if (action == "shift insert") {
      clipboard->setText(input);
      QTest::keyClick(lat, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
      if (!clipboard->supportsSelection())
        QSKIP("this platform has no selection to paste from");
      clipboard->setText(input, QClipboard::Selection);
      QTest::mouseClick(lat, Qt::MiddleButton);
    }
    QCOMPARE(lat->text(), text);
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(stored));
    QCOMPARE(recalculations.count() > 0, recomputed);
    if (!recomputed)
      QCOMPARE(f.window().catalogue().row(20).cell(kAzimuthCell), azimuthBefore);
  }

  // The build's version text, and "0.0.0.0" when it gave none that counts.
  void versionTextFallsBackWhenTheBuildGaveNone_data() {
    QTest::addColumn<QByteArray>("stamped");
    QTest::addColumn<bool>("none");
    QTest::addColumn<QString>("version");
    QTest::newRow("no stamp") << QByteArray() << true << "0.0.0.0";
    QTest::newRow("empty") << QByteArray("") << false << "0.0.0.0";
    QTest::newRow("one character") << QByteArray("1") << false << "0.0.0.0";
    QTest::newRow("two characters") << QByteArray("1.") << false << "1.";
    QTest::newRow("the build's") << QByteArray("1.10.0.45") << false << "1.10.0.45";
  }

  void versionTextFallsBackWhenTheBuildGaveNone() {
    QFETCH(QByteArray, stamped);
    QFETCH(bool, none);
    QFETCH(QString, version);
    const std::string text = fileVersionFrom(none ? nullptr : stamped.constData());
    QCOMPARE(QString::fromStdString(text), version);
    QVERIFY(aboutText(text).endsWith(" v." + version));
    QVERIFY(QString::fromStdString(supportMailAddress(text)).endsWith("Program%20version%20:" + version));
  }

  void windowHasADishIcon() {
    test::WindowFixture f;
    const QIcon icon = f.window().windowIcon();
    QVERIFY(!icon.isNull());
    const QImage small = icon.pixmap(32, 32).toImage();
    QCOMPARE(small.size(), QSize(32, 32));
    // Drawn on a clear square: the corners stay clear, the middle is drawn.
    QCOMPARE(qAlpha(small.pixel(0, 31)), 0);
    QCOMPARE(qAlpha(small.pixel(0, 0)), 0);
    QVERIFY(qAlpha(small.pixel(14, 14)) > 0);
  }

  void aboutShowsTheVersion() {
    test::WindowFixture f;
    f.window().onAboutTriggered();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.messages.shown[0].text),
             QString("Velmora TV: Installer's assistant v.1.10.0.45"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Velmora TV "));
  }

  void wwwAndEmailOpenTheMakersAddresses() {
    test::WindowFixture f;
    f.window().onWebSiteTriggered();
    f.window().onEmailTriggered();
    QCOMPARE(f.shell.opened.size(), size_t(2));
    QCOMPARE(f.shell.opened[0], std::string("https://www.example.org/korvane/"));
    QCOMPARE(f.shell.opened[1], std::string("mailto:support@example.org?subject=KorvaneVelmoraTV%20support&body=Hi!%0d"
                                            "My%20name%20is%20%0d%20Windows%20version%20:%20%0d%20Program%20version%20"
                                            ":1.10.0.45"));
  }

  void languageFileReplacesTheTexts() {
    // One text of each kind, read the same way with and without the file: a
    // tab, a menu entry, list headers kept in static tables (one with a
    // degree sign), a button, a caption from a static table, a list entry
    // told apart from another "S" by its comment, a unit, and the texts made
    // outside the widgets: the About box, the report's title and the legend
    // of the sun-shadow picture.
    struct Text {
      const char *what;
      std::function<QString(test::WindowFixture &)> read;
      QString english, russian;
    };
    const auto header = [](const char *view, int column) {
      return [view, column](test::WindowFixture &f) {
        return f.find<QTableView>(view)->model()->headerData(column, Qt::Horizontal).toString();
      };
    };
    const std::vector<Text> texts = {
        {"tab", [](test::WindowFixture &f) { return f.window().pages()->tabText(4); }, "Tuner", "Тюнер"},
        {"menu entry", [](test::WindowFixture &f) { return f.find<QAction>("Exit1")->text(); }, "Exit", "Выход"},
        {"catalogue column", header("ListView1", 4), "Azimuth, \u00b0", "Азимут, \u00b0"},
        {"transponder column", header("NextGrid1", 1), "Freq", "Част."},
        {"button", [](test::WindowFixture &f) { return f.find<QPushButton>("Button7")->text(); }, "Generate",
         "Составить"},
        {"dish caption", [](test::WindowFixture &f) { return f.find<QLabel>("Label31")->text(); },
         "Elevation:", "Угол места:"},
        {"hemisphere", [](test::WindowFixture &f) { return f.find<QComboBox>("NxComboBox1")->itemText(1); }, "S", "Ю"},
        {"unit caption", [](test::WindowFixture &f) { return f.find<QLabel>("Lof1Label")->text(); },
         "LOF 1 (kHz):", "LOF 1 (кГц):"},
        {"About",
         [](test::WindowFixture &f) {
           f.window().onAboutTriggered();
           return QString::fromStdString(f.messages.shown.back().text);
         },
         "Velmora TV: Installer's assistant v.1.10.0.45", "Велмора ТВ: Помощник установщика v.1.10.0.45"},
        {"report title", [](test::WindowFixture &f) { return QString::fromStdString(f.window().reportInputs().title); },
         "Velmora TV: Installer's assistant v.", "Велмора ТВ: Помощник установщика v."},
        {"sun-shadow legend",
         [](test::WindowFixture &f) { return sunShadowLegend(f.window().catalogue().row(41), "12:43:30"); },
         " Sun shadow at 12:43:30 for ABS 1 75.0E", " Тень солнца в 12:43:30 для ABS 1 75.0E"},
    };
    test::WindowFixture f;
    for (const Text &t : texts)
      QVERIFY2(t.read(f) == t.english, t.what);
    QVERIFY(fs::exists(f.program.path() / "translations" / "sat_ru.lng"));
    fs::copy_file(f.program.path() / "translations" / "sat_ru.lng", f.program.path() / "sat.lng");
    f.restart();
    for (const Text &t : texts)
      QVERIFY2(t.read(f) == t.russian, qPrintable(QString("%1: %2").arg(t.what, t.read(f))));
  }

  // Without a sat.lng the window takes the translation of the first of the
  // system's languages that has one.
  void followsTheSystemsLanguage() {
    const auto texts = [](test::WindowFixture &f) {
      return QStringList{f.window().pages()->tabText(4), f.find<QPushButton>("ImportFromFile")->text()};
    };
    {
      test::WindowFixture f;
      f.systemLanguages = {"en-GB", "de"};
      f.restart();
      QCOMPARE(texts(f), QStringList({"Tuner", "Import from file..."}));
    }
    test::WindowFixture f;
    f.systemLanguages = {"de-DE", "ru-RU", "ru"};
    f.restart();
    QCOMPARE(texts(f), QStringList({"Тюнер", "Импорт из файла..."}));
  }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
