// The MultiFeed tab on its own: the offsets and the drawing of "Calculate",
// the choice, the focus and the converter size it needs, feed texts kept
// inside the picture and apart, feeds off the dish, "Clear", the dish
// picture's fallback and "Print".

#include "app/tabs/multifeed_tab.h"
#include "app/widgets/number_edit.h"
#include "geometry/satellite_catalogue.h"
#include "gui_support.h"
#include "pdf_pages.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <cstdlib>

#include <algorithm>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

const QRgb kSheet = qRgb(200, 200, 200); // the test's dish picture: plain grey

bool isDark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }
bool isSheet(const QImage &image, int x, int y) { return image.pixel(x, y) == kSheet; }
bool anyDark(const QImage &image, const QRect &area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (isDark(image, x, y))
        return true;
  return false;
}

// Whether `picture` shows exactly `text` written with its top-left corner at
// `at` (black on white, default font): compared with the text drawn alone.
bool showsText(const QImage &picture, QPoint at, const QString &text) {
  QImage expected(picture.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter p(&expected);
  p.setPen(Qt::black);
  p.setFont(QFont());
  const QFontMetrics fm(p.font());
  p.drawText(at.x(), at.y() + fm.ascent(), text);
  p.end();
  const QRect box = QRect(at, QSize(fm.horizontalAdvance(text), fm.height())).adjusted(1, 1, -1, -1);
  if (!anyDark(expected, box))
    return false; // nothing was written at all: no fonts
  return picture.copy(box) == expected.copy(box);
}

// A program folder with a grey "tarelbig.bmp" (or none), a tab over the
// shipped catalogue, and recorded message boxes.
struct Fixture {
  explicit Fixture(bool withPicture = true) {
    if (withPicture) {
      QImage sheet(600, 400, QImage::Format_RGB32);
      sheet.fill(kSheet);
      sheet.save(QString::fromStdString((folder.path() / "tarelbig.bmp").string()), "BMP");
    }
    context.programFolder = folder.folder();
    context.messages = &messages;
    tab = std::make_unique<MultiFeedTab>(context, catalogue);
  }
  // Azimuth and elevation of a row, as the recalculation sets them.
  void setLook(int id, const char *azimuth, const char *elevation) {
    QVERIFY(catalogue.setLookAngles(id, {std::atof(azimuth), std::atof(elevation), 0}));
  }
  void click(const char *button) { tab->findChild<QPushButton *>(button)->click(); }
  QString label(const char *name) { return tab->findChild<QLabel *>(name)->text(); }
  // "13.0E": whole degrees, tenths and hemisphere of a row.
  QString position(int id) {
    const SatelliteEntry &r = catalogue.row(id);
    return QString::fromStdString(positionLabel(r));
  }

  test::TempFolder folder;
  test::RecordingMessageBoxes messages;
  AppContext context;
  SatelliteCatalogue catalogue;
  std::unique_ptr<MultiFeedTab> tab;
};

// Chooses a PDF file instead of a printer.
class PdfPrintDialogs final : public PrintDialogs {
public:
  explicit PdfPrintDialogs(std::string file) : file_(std::move(file)) {}
  bool choosePrinter(QPrinter &printer, QWidget *) override {
    ++asked;
    if (cancel)
      return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file_));
    printer.setResolution(300);
    return true;
  }
  int asked = 0;
  bool cancel = false;

private:
  std::string file_;
};

constexpr int kCentre = 41; // ABS 1 75.0 E
constexpr int kFeed = 0;

// The width and height of a text in the default font.
QSize textSize(const QString &text) {
  const QFontMetrics fm{QFont()};
  return {fm.horizontalAdvance(text), fm.height()};
}

} // namespace

class MultiFeedTabTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void startsWithTheDishPictureAndBothListsEmpty() {
    Fixture f;
    QCOMPARE(f.tab->picture().size(), QSize(600, 400));
    QVERIFY(isSheet(f.tab->picture(), 0, 0) && isSheet(f.tab->picture(), 599, 399));
    QCOMPARE(f.tab->centreList()->count(), 180);
    QCOMPARE(f.tab->feedList()->count(), 180);
    QCOMPARE(f.tab->centreList()->currentIndex(), -1);
    QCOMPARE(f.tab->feedList()->currentIndex(), -1);
    QCOMPARE(f.tab->centreList()->itemText(kCentre), QString("ABS 1 75.0 E"));
    QCOMPARE(f.tab->focusField()->text(), QString("560"));
    QCOMPARE(f.tab->converterField()->text(), QString("60"));
    QCOMPARE(f.label("Label28"), QString("0"));

    f.tab->drawCentreMark();
    const QImage p = f.tab->picture();
    QVERIFY(isDark(p, 260, 230) && isDark(p, 340, 230) && isDark(p, 300, 190) && isDark(p, 300, 270));
    QVERIFY(isSheet(p, 259, 230) && isSheet(p, 300, 189) && isSheet(p, 300, 271));
    QCOMPARE(p.pixel(310, 240), qRgb(255, 255, 255)); // inside the white-filled circle
    QVERIFY(isSheet(p, 300 + 25, 230 + 25));          // outside it
  }

  void calculatesTheOffsetsAndDrawsTheFeed_data() {
    QTest::addColumn<QString>("feedAzimuth");
    QTest::addColumn<QString>("feedElevation");
    QTest::addColumn<bool>("sameRow");
    QTest::addColumn<int>("converter");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QPoint>("feedAt");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("linesUp");
    // The centre stands at azimuth 180.00, elevation 30.00. A feed's text,
    // wanted 2 right of and 40 above its converter, would cover the centre's
    // label at (302, 190): it stands as many lines higher as clear it.
    QTest::newRow("dA 6.13, dE -0.31") << "173.87"
                                       << "30.31" << false << 60 << "59.8"
                                       << "-3.03" << QPoint(240, 233) << " Hor.: 60 mm Vert.: -3 mm" << 2;
    QTest::newRow("same satellite") << "180.00"
                                    << "30.00" << true << 60 << "0"
                                    << "0" << QPoint(300, 230) << " Hor.: 0 mm Vert.: 0 mm" << 1;
    QTest::newRow("converter 61") << "180.00"
                                  << "30.00" << true << 61 << "0"
                                  << "0" << QPoint(300, 230) << " Hor.: 0 mm Vert.: 0 mm" << 1;
  }
  void calculatesTheOffsetsAndDrawsTheFeed() {
    QFETCH(QString, feedAzimuth);
    QFETCH(QString, feedElevation);
    QFETCH(bool, sameRow);
    QFETCH(int, converter);
    QFETCH(QPoint, feedAt);
    QFETCH(QString, tail);
    QFETCH(int, linesUp);
    Fixture f;
    const int feed = sameRow ? kCentre : kFeed;
    f.setLook(kCentre, "180.00", "30.00");
    if (!sameRow)
      f.setLook(kFeed, feedAzimuth.toLatin1(), feedElevation.toLatin1());
    f.tab->selectCentre(kCentre);
    f.tab->feedList()->setCurrentIndex(feed);
    f.tab->converterField()->setValue(converter);
    f.click("Button12");

    QVERIFY(f.messages.shown.empty());
    QTEST(f.label("Label28"), "x");
    QTEST(f.label("Label44"), "y");
    const QImage p = f.tab->picture();
    const int fx = feedAt.x(), fy = feedAt.y(), arm = converter, r = converter / 2;
    // The cross: arms of the converter size, on the feed's point.
    QVERIFY(isDark(p, fx - arm, fy) && isSheet(p, fx - arm - 1, fy));
    QVERIFY(isDark(p, fx, fy + arm) && isSheet(p, fx, fy + arm + 1));
    QVERIFY(isSheet(p, fx - 1, fy + arm - 3) && isSheet(p, fx + 1, fy + arm - 3));
    // The circle of half the converter size, filled white.
    QVERIFY(anyDark(p, QRect(fx - qRound(r * 0.866) - 1, fy + r / 2, 3, 1)));
    QCOMPARE(p.pixel(fx - r / 2, fy + r / 2), qRgb(255, 255, 255));
    QVERIFY(isSheet(p, fx - r - 3, fy + 3));
    // The feed's text, 2 right of its centre and above the centre's label.
    const QString text = f.position(feed) + tail;
    const QPoint textAt(fx + 2, fy - 40 - linesUp * textSize(text).height());
    QVERIFY(showsText(p, textAt, text));
    QVERIFY(!showsText(p, textAt, f.position(feed) + " Hor.: 61 mm Vert.: -3 mm"));
    QVERIFY(showsText(p, QPoint(302, 190), f.position(kCentre)));
    // The central converter is drawn too (the top of its cross may lie under
    // the feed's text).
    QVERIFY(isDark(p, 300 - arm, 230) && isDark(p, 300, 230 + arm));

    // A second calculation adds to the picture.
    f.tab->feedList()->setCurrentIndex(kCentre);
    f.click("Button12");
    QVERIFY(isDark(f.tab->picture(), fx, fy + arm));
  }

  void calculateNeedsBothSatellites() {
    const struct { int centre, feed; } cases[] = {{-1, -1}, {kCentre, -1}, {-1, kFeed}};
    for (const auto &c : cases) {
      Fixture f;
      f.tab->selectCentre(c.centre);
      f.tab->feedList()->setCurrentIndex(c.feed);
      const QImage before = f.tab->picture();
      f.click("Button12");
      QCOMPARE(f.messages.shown.size(), std::size_t(1));
      QCOMPARE(f.messages.shown[0].kind, std::string("error"));
      QCOMPARE(f.messages.shown[0].text, std::string("Please select satellite first"));
      QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
      QVERIFY(f.tab->picture() == before);
      QCOMPARE(f.label("Label28"), QString("0"));
    }
  }

  void fieldThatIsNotANumberStopsTheCalculation() {
    Fixture f;
    f.tab->selectCentre(kCentre);
    f.tab->feedList()->setCurrentIndex(kFeed);
    f.tab->focusField()->setText("-");
    const QImage before = f.tab->picture();
    f.click("Button12");
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].text, std::string("'-' is not a valid floating point value"));
    QVERIFY(f.tab->picture() == before);
  }

  // Near the picture's right edge a feed's text moves left to stay inside; a
  // second feed's text moves a line up off the first one; a feed whose place
  // lies off the dish is drawn on the rim, and its text says so and how far
  // out it is. No text covers another.
  void feedTextsStayInsideThePictureAndApart() {
    Fixture f;
    f.setLook(kCentre, "180.00", "30.00");
    f.setLook(kFeed, "200.00", "30.00"); // H = -192: on the dish, at x 492
    f.setLook(1, "201.00", "30.00");     // H = -201: off it, drawn on the rim at x 493
    f.setLook(2, "140.00", "30.00");     // H = 360: off it and the picture, on the rim at x 107
    f.tab->selectCentre(kCentre);
    const auto calculate = [&](int feed) {
      f.tab->feedList()->setCurrentIndex(feed);
      f.click("Button12");
      return f.position(feed) + QString(" Hor.: %1 mm Vert.: 0 mm").arg(f.label("Label28").toDouble(), 0, 'f', 0);
    };
    const QString first = calculate(kFeed);
    QCOMPARE(first, f.position(kFeed) + " Hor.: -192 mm Vert.: 0 mm");
    const int lineHeight = textSize(first).height();
    QImage p = f.tab->picture();
    QVERIFY(isDark(p, 492 + 60, 230)); // the converter's cross, whole
    QVERIFY(showsText(p, QPoint(599 - textSize(first).width(), 190), first));

    const QString second = calculate(1) + " (off the dish, 201 mm from the centre)";
    p = f.tab->picture();
    QVERIFY(isDark(p, 493 + 60, 230) && isSheet(p, 493 + 61, 230)); // its cross, on the rim
    QVERIFY(showsText(p, QPoint(599 - textSize(second).width(), 190 - lineHeight), second));
    // The same feed again writes over its own text.
    calculate(1);
    QVERIFY(showsText(f.tab->picture(), QPoint(599 - textSize(second).width(), 190 - lineHeight), second));

    const QString third = calculate(2) + " (off the dish, 360 mm from the centre)";
    p = f.tab->picture();
    QVERIFY(isDark(p, 107 - 60, 230) && isSheet(p, 107 - 61, 230)); // on the left rim, inside the picture
    const auto written = f.tab->writtenTexts();
    QCOMPARE(written.size(), std::size_t(4)); // the centre's and the three feeds'
    QVERIFY(std::any_of(written.begin(), written.end(), [&](const auto &w) { return w.text == third; }));
    for (std::size_t i = 0; i < written.size(); ++i) {
      QVERIFY(p.rect().contains(written[i].box));
      QVERIFY2(showsText(p, written[i].box.topLeft(), written[i].text), qPrintable(written[i].text));
      for (std::size_t j = i + 1; j < written.size(); ++j)
        QVERIFY(!written[i].box.intersects(written[j].box));
    }
    QVERIFY(f.messages.shown.empty());

    // "Clear" forgets the texts: the next ones stand as if none had been
    // written (beside the label "Clear" writes).
    f.click("Button14");
    QCOMPARE(calculate(kFeed), first);
    QCOMPARE(f.tab->writtenTexts().size(), std::size_t(3));
    QVERIFY(showsText(f.tab->picture(), QPoint(599 - textSize(first).width(), 190), first));
  }

  // Feed after feed until the picture has no room left for a text: it is
  // not written over another, and the tab says which text it left out until
  // "Clear".
  void aFullPictureSaysWhichTextItLeftOut() {
    Fixture f;
    f.setLook(kCentre, "180.00", "30.00");
    f.tab->selectCentre(kCentre);
    QLabel *note = f.tab->findChild<QLabel *>("LabelPictureNote");
    QVERIFY(note != nullptr && note->isHidden());
    int lastFeed = -1;
    for (int id = 0; id < 180 && note->isHidden(); ++id) {
      if (id == kCentre)
        continue;
      // Within 10 degrees of the centre: on the dish, each its own text.
      f.setLook(id, QByteArray::number(170 + (id % 40) * 0.5, 'f', 2).constData(),
                QByteArray::number(25 + (id / 40) * 2.5, 'f', 2).constData());
      f.tab->feedList()->setCurrentIndex(id);
      f.click("Button12");
      lastFeed = id;
    }
    QVERIFY(!note->isHidden());
    QVERIFY2(
        note->text().startsWith("No room is left on the picture for the text \"" + f.position(lastFeed) + " Hor.: "),
        qPrintable(note->text()));
    QVERIFY(note->text().endsWith("\"Clear\" makes room."));
    const auto written = f.tab->writtenTexts();
    QVERIFY(written.size() > 26); // more than a text a line
    const QImage p = f.tab->picture();
    for (std::size_t i = 0; i < written.size(); ++i) {
      QVERIFY(showsText(p, written[i].box.topLeft(), written[i].text));
      for (std::size_t j = i + 1; j < written.size(); ++j)
        QVERIFY(!written[i].box.intersects(written[j].box));
    }
    QVERIFY(f.messages.shown.empty());
    f.click("Button14");
    QVERIFY(note->isHidden());
  }

  // A converter drawn larger than the dish allows (its circle on the central
  // converter past the lower rim, 158 mm below) is refused, as is none.
  void converterSizeBeyondTheDishIsRefused() {
    const struct {
      const char *size;
      bool refused;
    } cases[] = {{"0", true}, {"-60", true}, {"317", true}, {"1000", true}, {"1", false}, {"316", false}};
    for (const auto &c : cases) {
      Fixture f;
      f.tab->selectCentre(kCentre);
      f.tab->feedList()->setCurrentIndex(kCentre);
      f.tab->converterField()->setText(c.size);
      const QImage before = f.tab->picture();
      f.click("Button12");
      QCOMPARE(f.messages.shown.size(), std::size_t(c.refused ? 1 : 0));
      if (!c.refused)
        continue;
      QCOMPARE(
          f.messages.shown[0].text,
          std::string("The converter size must be from 1 to 316 mm: a larger converter would not fit on the dish."));
      QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
      QVERIFY(f.tab->picture() == before);
    }
  }

  // The fields say their unit; a list too narrow for a long name shows it
  // whole in its tip.
  void captionsNameTheirUnitsAndTipsHoldWholeNames() {
    Fixture f;
    QStringList captions;
    for (const QLabel *label : f.tab->findChildren<QLabel *>())
      captions << label->text();
    for (const char *caption : {"Focus (mm):", "Converter (mm):", "X (mm):", "Y (mm):"})
      QVERIFY2(captions.contains(caption), caption);
    int longest = 0;
    for (const SatelliteEntry &row : f.catalogue.rows())
      if (row.name.size() > f.catalogue.row(longest).name.size())
        longest = row.id;
    const QString whole = f.tab->feedList()->itemText(longest);
    QVERIFY(whole.startsWith("Eutelsat W2, Eurobird 16 "));
    QCOMPARE(f.tab->feedList()->itemData(longest, Qt::ToolTipRole).toString(), whole);
    QCOMPARE(f.tab->centreList()->itemData(longest, Qt::ToolTipRole).toString(), whole);
    f.tab->selectCentre(longest);
    QCOMPARE(f.tab->centreList()->toolTip(), whole);
  }

  // A focus of 0 puts every feed on the centre and a negative one mirrors it.
  void focusBelowOneMillimetreIsRefused() {
    for (const char *focus : {"0", "-560", "0.4"}) {
      Fixture f;
      f.tab->selectCentre(kCentre);
      f.tab->feedList()->setCurrentIndex(kFeed);
      f.tab->focusField()->setText(focus);
      const QImage before = f.tab->picture();
      f.click("Button12");
      QCOMPARE(f.messages.shown.size(), std::size_t(1));
      QCOMPARE(f.messages.shown[0].text, std::string("The focus must be at least 1 mm"));
      QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
      QVERIFY(f.tab->picture() == before);
      QCOMPARE(f.label("Label28"), QString("0"));
    }
  }

  void clearReloadsThePictureAtTheDefaultSize() {
    Fixture f;
    f.setLook(kCentre, "180.00", "30.00");
    f.setLook(kFeed, "173.87", "30.31");
    f.tab->selectCentre(kCentre);
    f.tab->feedList()->setCurrentIndex(kFeed);
    f.tab->converterField()->setValue(61);
    f.click("Button12");
    QVERIFY(isDark(f.tab->picture(), 240, 233 + 50));

    // Without a centre satellite: the mark and no label.
    f.tab->selectCentre(-1);
    f.click("Button14");
    QImage p = f.tab->picture();
    QVERIFY(f.messages.shown.empty());
    QVERIFY(isSheet(p, 240, 233 + 50)); // the feed is gone
    QVERIFY(isDark(p, 260, 230) && isSheet(p, 259, 230) && isDark(p, 300, 270) && isSheet(p, 300, 271));
    const QRect labelArea(322, 233, 200, 14);
    QVERIFY(!anyDark(p, labelArea));

    // With one: its full display label at (302, 232).
    f.tab->selectCentre(kCentre);
    f.click("Button14");
    p = f.tab->picture();
    QVERIFY(anyDark(p, labelArea));
    QVERIFY(showsText(p, QPoint(302, 232), "ABS 1 75.0 E"));
  }

  void missingDishPictureGivesAPlainSheetAndDrawingGoesOn() {
    Fixture f(false);
    QImage p = f.tab->picture();
    QCOMPARE(p.size(), QSize(600, 400));
    QCOMPARE(p.pixel(590, 390), qRgb(255, 255, 255));
    // The sheet says which picture is missing, in its middle.
    QImage blank(300, 60, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(p.copy(150, 170, 300, 60) != blank);
    f.tab->drawCentreMark();
    QVERIFY(isDark(f.tab->picture(), 260, 230));

    f.tab->selectCentre(kCentre);
    f.tab->feedList()->setCurrentIndex(kCentre);
    f.click("Button12");
    f.click("Button14");
    p = f.tab->picture();
    QVERIFY(f.messages.shown.empty());
    QVERIFY(isDark(p, 260, 230));
    QVERIFY(showsText(p, QPoint(302, 232), "ABS 1 75.0 E"));
  }

  void printsThePictureOrNothingWhenCancelled() {
    Fixture f;
    f.setLook(kCentre, "180.00", "30.00");
    f.setLook(kFeed, "173.87", "30.31");
    f.tab->selectCentre(kCentre);
    f.tab->feedList()->setCurrentIndex(kFeed);
    f.click("Button12");
    const fs::path pdf = f.folder.path() / "multifeed.pdf";
    PdfPrintDialogs dialogs(pdf.string());
    f.context.printDialogs = &dialogs;
    dialogs.cancel = true;
    f.click("Button13");
    QCOMPARE(dialogs.asked, 1);
    QVERIFY(!fs::exists(pdf));
    dialogs.cancel = false;
    f.click("Button13");
    QCOMPARE(dialogs.asked, 2);
    QVERIFY(f.messages.shown.empty());

    // The grey picture on a landscape page as large as the printable area
    // allows below the caption, in its own proportions, inside the margins;
    // its scale under it says how many millimetres of the dish a millimetre
    // of the page is (600 of them across).
    const int dpi = 100;
    const QImage page = test::renderPdfPage(pdf, 1, dpi);
    QVERIFY(!page.isNull());
    QVERIFY(page.width() > page.height());
    const QRect grey = test::colourBox(page, QColor(kSheet), 6, 100);
    const double wide = test::pixelsToMm(grey.width(), dpi), high = test::pixelsToMm(grey.height(), dpi);
    QVERIFY2(qAbs(wide / high - 1.5) < 0.02, qPrintable(QString("%1 x %2 mm").arg(wide).arg(high)));
    QVERIFY2(wide > 190, qPrintable(QString("%1 mm wide").arg(wide)));
    QVERIFY(test::pixelsToMm(grey.left(), dpi) >= 14.5 && test::pixelsToMm(page.width() - grey.right(), dpi) >= 14.5);
    QVERIFY(test::pixelsToMm(page.height() - grey.bottom(), dpi) >= 15);
    const QString text = test::pdfText(pdf, 1).simplified();
    QVERIFY2(text.startsWith("Multi-feed dish: centre ABS 1 75.0 E"), qPrintable(text));
    const QString feed = QString::fromStdString(displayLabel(f.catalogue.row(kFeed)));
    QVERIFY2(text.contains("Feed " + feed + ": X 59.8 mm, Y -3.03 mm"), qPrintable(text));
    const QRegularExpressionMatch scale = QRegularExpression("Scale 1 : ([0-9.]+)").match(text);
    QVERIFY2(scale.hasMatch(), qPrintable(text));
    QVERIFY2(qAbs(scale.captured(1).toDouble() - 600 / wide) < 0.05, qPrintable(scale.captured(0)));

    // A job the printer does not take is reported.
    PdfPrintDialogs nowhere((f.folder.path() / "absent" / "multifeed.pdf").string());
    f.context.printDialogs = &nowhere;
    f.click("Button13");
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
  }
};

QTEST_MAIN(MultiFeedTabTest)
#include "test_multifeed_tab.moc"
