// The "Align dish" panel of a selected satellite, its printing, and the
// window running on each card plug-in's stand-in card.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/views/align_dish_panel.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"
#include "platform/printing.h"

#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;

namespace {

class PdfPrintDialogs final : public PrintDialogs {
public:
  explicit PdfPrintDialogs(std::string file) : file_(std::move(file)) {}
  bool choosePrinter(QPrinter &printer, QWidget *) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file_));
    printer.setResolution(300);
    return true;
  }

private:
  std::string file_;
};

// The default site on 17 March 2009 at 12:43:30, zone +3.
void setMoment(test::WindowFixture &f) {
  f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 3, 17));
  f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
  f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(9, 43, 30));
}

} // namespace

class AlignPanelTest : public QObject {
  Q_OBJECT
private slots:
  void selectedSatelliteFillsThePanel() {
    test::WindowFixture f;
    f.show();
    setMoment(f);
    f.window().satellitesTab()->selectRow(20); // Eutelsat W4 36.0 E
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    QCOMPARE(panel->title(), QString("Eutelsat W4,Sesat"));
    QCOMPARE(panel->labelText("Label16"), QString("181.35"));
    QCOMPARE(panel->labelText("Label32"), QString("25.37 o"));
    QCOMPARE(panel->labelText("Label38"), QString("67.38 o"));
    QCOMPARE(panel->labelText("Label40"), QString("-42.01 o"));
    QCOMPARE(panel->labelText("Label42"), QString("-435 mm"));
    QCOMPARE(panel->labelText("Label36"), QString("-0.74 o"));
    QCOMPARE(panel->labelText("Label17"), QString("181.08"));
    QCOMPARE(panel->labelText("Label20"), QString("359.73"));
    QCOMPARE(f.window().statusPanel(0)->text(), QString("Eutelsat W4,Sesat"));
    // 2009 lies before the magnetic model's years; the turn of a negative
    // rotation; an obstacle 5 m high at 10 m stands above 25.37 degrees.
    QVERIFY(panel->labelText("LabelMagnetic").contains("outside"));
    QCOMPARE(panel->labelText("LabelSkewSense"), QString("R: turn clockwise"));
    QCOMPARE(panel->labelText("LabelObstacle"), QString("It blocks the satellite. Clear from 10.6 m."));
    f.find<NumberEdit>("ObstacleDistance")->setValue(20);
    QCOMPARE(panel->labelText("LabelObstacle"), QString("It is clear. Clear from 10.6 m."));
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2026, 3, 17));
    // The compass bearing is the true azimuth less the declination (east of
    // north near Moscow, some 12 degrees).
    const QRegularExpression shape("^Compass: ([0-9.]+) o \\(declination ([0-9.-]+) o\\)$");
    const auto m = shape.match(panel->labelText("LabelMagnetic"));
    QVERIFY2(m.hasMatch(), qPrintable(panel->labelText("LabelMagnetic")));
    QVERIFY(m.captured(2).toDouble() > 10 && m.captured(2).toDouble() < 15);
    QVERIFY(qAbs(m.captured(1).toDouble() - (181.35 - m.captured(2).toDouble())) < 0.011);

    // A dish without a positive size has no offset geometry, and says so.
    f.find<NumberEdit>("NxSpinEdit7")->setValue(0);
    QCOMPARE(f.siteSettings->readInt("w"), std::optional<int32_t>(0));
    QCOMPARE(panel->labelText("Label38"), QString("size?"));
  }

  void printsThePanelAtFourTimesItsSize() {
    test::WindowFixture f;
    f.show();
    test::TempFolder dir;
    const std::string pdf = (dir.path() / "panel.pdf").string();
    PdfPrintDialogs dialogs(pdf);
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    const QImage picture = panel->snapshot();
    QVERIFY(printPicture(picture, dialogs, nullptr));
    const QString prefix = QString::fromStdString((dir.path() / "panel").string());
    QProcess render;
    render.start("pdftoppm", {"-r", "300", "-png", "-singlefile", QString::fromStdString(pdf), prefix});
    QVERIFY(render.waitForFinished(30000));
    QImage page(prefix + ".png");
    QVERIFY(!page.isNull());
    // The page holds the panel from its corner, four page pixels to a panel pixel.
    const QColor panelCorner = picture.pixelColor(picture.width() - 2, picture.height() - 2);
    const QColor printed = page.pixelColor(4 * picture.width() - 6, 4 * picture.height() - 6);
    QVERIFY(qAbs(panelCorner.red() - printed.red()) < 24 && qAbs(panelCorner.green() - printed.green()) < 24);
    QCOMPARE(page.pixelColor(4 * picture.width() + 12, 4 * picture.height() + 12), QColor(Qt::white));
  }

  void cardPluginsRunTheMeter_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("quality");
    QTest::newRow("Tornel1") << "Tornel1" << "ttdvbacc.cfg" << "level = 63\nber = 0.005\n" << 63 << 75;
    QTest::newRow("Tornel2") << "Tornel2" << "card_adapter.cfg" << "level = 41\nquality = 77\n" << 41 << 77;
    QTest::newRow("Tornel3") << "Tornel3" << "ttlcdacc.cfg" << "level = 55\nber = 0.0005\n" << 55 << 80;
  }

  void cardPluginsRunTheMeter() {
    QFETCH(QString, device);
    QFETCH(QString, settingsFile);
    QFETCH(QString, settings);
    QFETCH(int, level);
    QFETCH(int, quality);
    // The stand-in reads its card from the copy's Device folder.
    test::WindowFixture f(device.toStdString(), [&](const std::filesystem::path &deviceFolder) {
      test::writeFile(deviceFolder / settingsFile.toStdString(), settings.toStdString());
    });
    f.show();
    f.window().tunerTab()->SetTunerClick();
    auto *levelBar = f.find<QProgressBar>("LevelBar");
    auto *qualityBar = f.find<QProgressBar>("QualityBar");
    QTRY_COMPARE_WITH_TIMEOUT(levelBar->value(), level, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(qualityBar->value(), quality, 5000);
  }
};

QTEST_MAIN(AlignPanelTest)
#include "test_align_panel.moc"
