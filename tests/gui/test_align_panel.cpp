// The "Align dish" panel of a selected satellite: its values, the dish-size
// bounds, the compass and sun-shadow drawings, its printing, and the window
// running on each card plug-in's stand-in card.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/tabs/sun_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/views/align_dish_panel.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"
#include "pdf_pages.h"
#include "platform/widgets/printing.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;

namespace {

// The end of a direction line for an azimuth: north down, east left, south
// up, west right, `length` pixels from `centre`.
QPointF directionEnd(QPointF centre, double azimuth, double length) {
  const double a = (azimuth + 90) * M_PI / 180;
  return centre + length * QPointF(std::cos(a), std::sin(a));
}

bool near(QColor c, QColor wanted, int tolerance = 40) {
  return qAbs(c.red() - wanted.red()) + qAbs(c.green() - wanted.green()) + qAbs(c.blue() - wanted.blue()) <= tolerance;
}

// How many of the points at every pixel along a ray (from `from` to `to`
// pixels out) show `colour`, and how many were looked at.
std::pair<int, int> alongRay(const QImage &image, QPointF centre, double azimuth, int from, int to, QColor colour) {
  int hits = 0, points = 0;
  for (int r = from; r <= to; ++r, ++points) {
    const QPoint p = directionEnd(centre, azimuth, r).toPoint();
    hits += near(image.pixelColor(p), colour) ? 1 : 0;
  }
  return {hits, points};
}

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
    QCOMPARE(panel->labelText("Label32"), QString("25.37°"));
    // acos(600/650) = 22.62; 25.37 - 22.62 = 2.75; 650 sin(2.7501) = 31.19.
    QCOMPARE(panel->labelText("Label38"), QString("22.62°"));
    QCOMPARE(panel->labelText("Label40"), QString("2.75°"));
    QCOMPARE(panel->labelText("Label42"), QString("31 mm"));
    QCOMPARE(panel->labelText("Label36"), QString("-0.74°"));
    QCOMPARE(panel->labelText("Label17"), QString("181.08"));
    QCOMPARE(panel->labelText("Label20"), QString("359.73"));
    // 181.08 - 181.35 = -0.27, that is 359.73: the sun's azimuth less the
    // satellite's, as the panel's caption says.
    QStringList panel5;
    for (const QLabel *label : f.find<QLabel>("Panel5")->findChildren<QLabel *>())
      panel5 << label->text();
    QCOMPARE(panel5, (QStringList{"Sun - Sat    =", "359.73"}));
    QCOMPARE(f.window().statusPanel(0)->text(), QString("Eutelsat W4,Sesat"));
    // 2009 lies before the magnetic model's years; the turn of a negative
    // rotation; an obstacle 5 m high at 10 m stands above 25.37 degrees.
    QVERIFY(panel->labelText("LabelMagnetic").contains("outside"));
    QCOMPARE(panel->labelText("LabelSkewSense"), QString("R: turn clockwise, seen from behind the dish"));
    QCOMPARE(panel->labelText("LabelObstacle"), QString("It blocks the satellite. Clear from 10.6 m."));
    f.find<NumberEdit>("ObstacleDistance")->setValue(20);
    QCOMPARE(panel->labelText("LabelObstacle"), QString("It is clear. Clear from 10.6 m."));
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2026, 3, 17));
    // The compass bearing is the true azimuth less the declination (east of
    // north near Moscow, some 12 degrees).
    const QRegularExpression shape(QString::fromUtf8("^Compass: ([0-9.]+)° \\(declination ([0-9.]+)° E\\)$"));
    const auto m = shape.match(panel->labelText("LabelMagnetic"));
    QVERIFY2(m.hasMatch(), qPrintable(panel->labelText("LabelMagnetic")));
    QVERIFY(m.captured(2).toDouble() > 10 && m.captured(2).toDouble() < 15);
    QVERIFY(qAbs(m.captured(1).toDouble() - (181.35 - m.captured(2).toDouble())) < 0.011);
  }

  // The converter pictures are seen from behind the dish, as the turning
  // sense is said: a positive rotation turns the body counter-clockwise, so
  // its lower end with the connector swings to the right of the fixed arm; a
  // negative one clockwise, to the left.
  void converterPicturesTurnAsTheLabelSays() {
    test::ProgramCopy program;
    const auto rightOfArm = [&](const char *file) {
      const QImage picture(QString::fromStdString(program.folder()) + file);
      const QRgb paper = picture.pixel(2, 100);
      int left = 0, right = 0;
      for (int y = 110; y < 166; ++y)
        for (int x = 0; x < picture.width(); ++x)
          if (picture.pixel(x, y) != paper && (x < 68 || x > 85))
            ++(x < 68 ? left : right);
      return right - left;
    };
    QVERIFY(rightOfArm("tarelplus.bmp") > 200);
    QVERIFY(rightOfArm("tarelminus.bmp") < -200);
  }

  // W and H hold 1 to 10000 mm: a number outside is replaced by the nearest
  // bound, typed or restored; an empty field leaves the offset out and says
  // why, with no tilt picture and "no dish size" in the report.
  void dishSizesStayWithinTheirBounds() {
    test::WindowFixture f;
    f.show();
    setMoment(f);
    f.window().satellitesTab()->selectRow(20);
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    auto *width = f.find<NumberEdit>("NxSpinEdit7");
    width->setValue(0);
    QCOMPARE(width->text(), QString("1"));
    QCOMPARE(f.siteSettings->readInt("w"), std::optional<int32_t>(1));
    QCOMPARE(panel->labelText("Label38"), QString("89.91°")); // acos(1 / 650)
    width->setText("123456789012345678901234567890");
    QCOMPARE(width->text(), QString("10000"));
    QCOMPARE(f.siteSettings->readInt("w"), std::optional<int32_t>(10000));
    QCOMPARE(panel->labelText("Label38"), QString("26.36°")); // the ratio table's 1.116: acos(1 / 1.116)

    width->setText("");
    QCOMPARE(f.siteSettings->readInt("w"), std::optional<int32_t>(10000)); // nothing stored
    QCOMPARE(panel->labelText("Label38"), QString("needs W and H"));
    QCOMPARE(panel->labelText("Label40"), QString("-"));
    QCOMPARE(panel->labelText("Label42"), QString("-"));
    QVERIFY(!panel->plumbText());
    const QImage offset = panel->offsetPicture();
    for (const char *tilt : {"ugolplus.bmp", "ugolminus.bmp"})
      QVERIFY(offset != QImage(QString::fromStdString(f.program.folder()) + tilt).convertToFormat(offset.format()));
    QCOMPARE(offset.pixelColor(10, 10), QColor(Qt::white)); // the plain sheet
    f.find<QPushButton>("Button7")->click();
    QVERIFY(f.find<QPlainTextEdit>("Memo1")->toPlainText().contains("\nElevation: 25.37 (no dish size)\n"));

    // Values stored out of range come back within it.
    f.siteSettings->writeInt("w", 0);
    f.siteSettings->writeInt("h", 20000);
    f.restart();
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit7")->text(), QString("1"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit6")->text(), QString("10000"));
    QCOMPARE(f.siteSettings->readInt("h"), std::optional<int32_t>(10000));
  }

  // "640" typed over the width 600, key by key: neither "6" nor "64" is
  // stored, recomputed or shown on the way; the finished value applies once,
  // however the edit ends. "Print" finishes it too, so the page shows 640
  // and the offset for it.
  void aTypedDishSizeAppliesWhenComplete_data() {
    QTest::addColumn<QString>("finish");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("leaving the field") << "leave";
    QTest::newRow("pause") << "pause";
    QTest::newRow("Print") << "print";
  }

  void aTypedDishSizeAppliesWhenComplete() {
    QFETCH(QString, finish);
    test::WindowFixture f;
    f.show();
    setMoment(f);
    f.window().satellitesTab()->selectRow(20);
    f.window().pages()->setCurrentWidget(f.window().satellitesTab());
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    auto *width = f.find<NumberEdit>("NxSpinEdit7");
    QCOMPARE(panel->labelText("Label38"), QString("22.62°"));
    QSignalSpy recomputed(panel, &AlignDishPanel::dishSizeChanged);
    width->setFocus();
    width->selectAll();
    for (const QChar key : QString("640")) {
      QTest::keyClick(width, key.toLatin1());
      QCOMPARE(f.siteSettings->readInt("w"), std::optional<int32_t>(600));
      QCOMPARE(panel->labelText("Label38"), QString("22.62°"));
      QCOMPARE(panel->labelText("Label40"), QString("2.75°"));
      QCOMPARE(recomputed.count(), 0);
    }
    QCOMPARE(width->text(), QString("640"));
    QVERIFY(width->editPending());

    f.prints.file = f.program.path() / "panel.pdf";
    if (finish == "Enter")
      QTest::keyClick(width, Qt::Key_Return);
    else if (finish == "leave")
      f.find<NumberEdit>("NxSpinEdit6")->setFocus();
    else if (finish == "print")
      f.find<QPushButton>("Button4")->click();
    QTRY_COMPARE_WITH_TIMEOUT(f.siteSettings->readInt("w"), std::optional<int32_t>(640), 5000);
    // acos(640 / 650) = 10.06; 25.37 - 10.06 = 15.31.
    QCOMPARE(panel->labelText("Label38"), QString("10.06°"));
    QCOMPARE(panel->labelText("Label40"), QString("15.31°"));
    QCOMPARE(recomputed.count(), 1);
    if (finish == "print") {
      const QString text = test::pdfText(f.prints.file, 1).simplified();
      for (const char *words : {"W 640 mm", "Offset 10.06", "L 15.31"})
        QVERIFY2(text.contains(QString::fromUtf8(words)), qPrintable(words + QString(" not in: ") + text));
    }
  }

  // Emptying H by typing asks for the size only once the edit ends; until
  // then the panel keeps the offset of the last applied size.
  void anEmptiedDishSizeAppliesWhenComplete() {
    test::WindowFixture f;
    f.show();
    setMoment(f);
    f.window().satellitesTab()->selectRow(20);
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    auto *height = f.find<NumberEdit>("NxSpinEdit6");
    height->selectAll();
    QTest::keyClick(height, Qt::Key_Backspace);
    QVERIFY(height->editPending());
    f.window().satellitesTab()->selectRow(21); // a recalculation meanwhile
    f.window().satellitesTab()->selectRow(20);
    QCOMPARE(panel->labelText("Label38"), QString("22.62°"));
    QTest::keyClick(height, Qt::Key_Return);
    QCOMPARE(panel->labelText("Label38"), QString("needs W and H"));
    QCOMPARE(f.siteSettings->readInt("h"), std::optional<int32_t>(650));
  }

  // The obstacle's fields, typed key by key after the field was set from
  // code: the verdict keeps what the set text gave until Enter, and never
  // shows the verdict of a prefix ("1" m away blocks, "12" is clear).
  void obstacleFieldsApplyWhenComplete_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("distance") << "ObstacleDistance"
                              << ""
                              << "12"
                              << "Give the distance and height"
                              << "It is clear. Clear from 10.6 m.";
    QTest::newRow("height") << "ObstacleHeight"
                            << ""
                            << "25"
                            << "Give the distance and height"
                            << "It blocks the satellite. Clear from 52.8 m.";
    QTest::newRow("bearing") << "ObstacleBearing"
                             << "x"
                             << "181"
                             << "The bearing is not a number"
                             << "It blocks the satellite. Clear from 10.6 m.";
  }

  void obstacleFieldsApplyWhenComplete() {
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    test::WindowFixture f;
    f.show();
    setMoment(f);
    f.window().satellitesTab()->selectRow(20); // 181.35, elevation 25.37
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    auto *edit = f.find<QLineEdit>(qPrintable(field));
    edit->setText(start);
    QCOMPARE(panel->labelText("LabelObstacle"), before);
    edit->selectAll();
    for (const QChar key : typed) {
      QTest::keyClick(edit, key.toLatin1());
      QCOMPARE(panel->labelText("LabelObstacle"), before);
    }
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(panel->labelText("LabelObstacle"), after);
  }

  // Row 20 at 9:00 local: the satellite due south at 181.35, the sun in the
  // south-east. The compass shows the satellite's red dash-dot line upwards
  // (south up), the sun's yellow line, and the arc counter-clockwise from the
  // sun to the satellite; the sun-shadow picture its line at "Sun - Sat".
  void compassAndSunShadowShowTheDirections() {
    test::WindowFixture f;
    f.show();
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 3, 17));
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(6, 0, 0));
    f.window().satellitesTab()->selectRow(20);
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    const double sun = panel->labelText("Label17").toDouble();
    QVERIFY2(sun > 110 && sun < 140, qPrintable(panel->labelText("Label17")));
    const double satSun = panel->labelText("Label20").toDouble();
    QVERIFY(qAbs(satSun - (sun - 181.35 + 360)) < 0.006);

    const QImage compass = panel->compass();
    const QPointF centre(100, 100);
    const QColor red(255, 0, 0), yellow(255, 255, 0);
    // Dash-dot: red along most of the satellite's ray, with gaps; none the
    // opposite way.
    const auto [satHits, satPoints] = alongRay(compass, centre, 181.35, 12, 85, red);
    QVERIFY2(satHits > satPoints / 2 && satPoints - satHits >= 6,
             qPrintable(QString("%1 of %2 red").arg(satHits).arg(satPoints)));
    QCOMPARE(alongRay(compass, centre, 1.35, 12, 85, red).first, 0);
    const auto [sunHits, sunPoints] = alongRay(compass, centre, sun, 12, 85, yellow);
    QCOMPARE(sunHits, sunPoints); // solid
    // The arc on the circle through the picture's edges: counter-clockwise
    // on the screen from the sun's ray to the satellite's, so it is on the
    // far side (azimuth 360) and missing between the two rays (azimuth 150).
    const auto arcAt = [&](double azimuth) {
      const QPoint p = directionEnd(centre, azimuth, 98.5).toPoint();
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (near(compass.pixelColor(p + QPoint(dx, dy)), inactiveCaptionColour(), 30))
            return true;
      return false;
    };
    QVERIFY(arcAt(0) && arcAt(60) && arcAt(270));
    QVERIFY(!arcAt(150));

    // The shadow falls from the pin at (200, 200) towards "Sun - Sat".
    const QImage shadow = f.window().sunShadow();
    const QColor line = inactiveCaptionColour().darker(130);
    const auto [shadowHits, shadowPoints] = alongRay(shadow, QPointF(200, 200), satSun, 20, 165, line);
    QCOMPARE(shadowHits, shadowPoints);
    QCOMPARE(alongRay(shadow, QPointF(200, 200), satSun + 180, 20, 150, line).first, 0);
    QVERIFY(near(shadow.pixelColor(20, 10), line));
  }

  // "Print" prints the group's pictures across the printable width and its
  // numbers below them, under a caption that names the satellite, the site
  // and the moment, and not its buttons; a job the printer does not take is
  // reported.
  void printButtonPrintsThePicturesAndNumbers() {
    test::WindowFixture f;
    f.show();
    setMoment(f);
    f.window().satellitesTab()->selectRow(20); // Eutelsat W4 36.0 E
    f.prints.file = f.program.path() / "panel.pdf";
    f.find<QPushButton>("Button4")->click();
    QVERIFY(f.messages.shown.empty());
    const QString text = test::pdfText(f.prints.file, 1).simplified();
    for (const char *words :
         {"Dish alignment: Eutelsat W4,Sesat 36.0E", "Site: 56\u00b046' N 37\u00b008' E (56.7667, 37.1333)",
          "Date and local time: 2009-03-17 12:43:30 UTC+3", "Offset 22.62", "L 2.75", "X 31 mm", "W 600 mm",
          "R: turn clockwise, seen from behind the dish"})
      QVERIFY2(text.contains(QString::fromUtf8(words)), qPrintable(words + QString(" not in: ") + text));
    QVERIFY2(!text.contains("Print") && !text.contains("?"), qPrintable(text));
    // The compass (201 of the 459 pixels of the three pictures side by
    // side) starts at the left margin and is many times the 17 mm that four
    // printer pixels to one gave at 1200 dpi.
    const QImage page = test::renderPdfPage(f.prints.file, 1, 100);
    QVERIFY(!page.isNull());
    const QImage compass = f.window().satellitesTab()->alignPanel()->compass();
    // The ring of the compass picture, 95 pixels out towards the south-west.
    const QRect bezel = test::colourBox(page, compass.pixelColor(167, 167), 30);
    QVERIFY2(qAbs(test::pixelsToMm(bezel.left(), 100) - 15) < 1, qPrintable(QString::number(bezel.left())));
    QVERIFY2(test::pixelsToMm(bezel.width(), 100) > 60, qPrintable(QString::number(bezel.width())));

    f.prints.file = f.program.path() / "absent" / "panel.pdf";
    f.find<QPushButton>("Button4")->click();
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
  }

  void cardPluginsRunTheMeter_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("quality");
    QTest::newRow("Tornel1") << "Tornel1"
                             << "ttdvbacc.cfg"
                             << "level = 63\nber = 0.005\n"
                             << 63 << 75;
    QTest::newRow("Tornel2") << "Tornel2"
                             << "card_adapter.cfg"
                             << "level = 41\nquality = 77\n"
                             << 41 << 77;
    QTest::newRow("Tornel3") << "Tornel3"
                             << "ttlcdacc.cfg"
                             << "level = 55\nber = 0.0005\n"
                             << 55 << 80;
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
    f.window().tunerTab()->onSetTunerClicked();
    auto *levelBar = f.find<QProgressBar>("LevelBar");
    auto *qualityBar = f.find<QProgressBar>("QualityBar");
    QTRY_COMPARE_WITH_TIMEOUT(levelBar->value(), level, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(qualityBar->value(), quality, 5000);
  }
};

QTEST_MAIN(AlignPanelTest)
#include "test_align_panel.moc"
