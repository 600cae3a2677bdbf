// The window's prints as a person holds them: the Sun tab's template and the
// File menu's installation sheet, written to PDF, rendered with poppler and
// read back, carry the site, the moment and the satellite the window shows.

#include "app/tabs/satellites_tab.h"
#include "app/views/align_dish_panel.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"
#include "pdf_pages.h"
#include "printout/sky_pictures.h"

#include <QAction>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// The default site, 56°46' N 37°08' E, on 17 March 2026 at 12:43:30, zone
// +3, with Eutelsat W4 (36.0 E) chosen.
void chooseMoment(test::WindowFixture &f) {
  f.show();
  f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2026, 3, 17));
  f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
  f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(9, 43, 30));
  f.window().satellitesTab()->selectRow(20);
}

const char *const kCaption[] = {"Eutelsat W4,Sesat 36.0E", "Site: 56\u00b046' N 37\u00b008' E (56.7667, 37.1333)",
                                "Date and local time: 2026-03-17 12:43:30 UTC+3"};

// The template's ring on a rendered page: its box, and how wide in mm.
QRect templateRing(const QImage &page) { return test::colourBox(page, printColour::ring); }

} // namespace

class PrintsTest : public QObject {
  Q_OBJECT
private slots:
  // The Sun tab's "Print": the window's caption, the template at least 15 cm
  // across, its line the way the panel's difference says (about 359.7: the
  // sun just short of the satellite's azimuth near noon, the shadow straight
  // down the sheet, away from its top edge).
  void sunShadowPrintCarriesTheWindowsCaption() {
    test::WindowFixture f;
    chooseMoment(f);
    const double difference = f.window().satellitesTab()->alignPanel()->labelText("Label20").toDouble();
    QVERIFY2(difference > 359 && difference < 360, qPrintable(QString::number(difference)));
    f.prints.file = f.program.path() / "shadow.pdf";
    f.find<QPushButton>("Button1")->click();
    QVERIFY(f.messages.shown.empty());
    const QString text = test::pdfText(f.prints.file, 1).simplified();
    QVERIFY2(text.startsWith("Sun-shadow template: "), qPrintable(text));
    for (const char *words : kCaption)
      QVERIFY2(text.contains(QString::fromUtf8(words)), qPrintable(text));
    const QImage page = test::renderPdfPage(f.prints.file, 1, 100);
    const QRect ring = templateRing(page);
    QVERIFY2(test::pixelsToMm(ring.width(), 100) >= 150, qPrintable(QString::number(ring.width())));
    const QRect line = test::colourBox(page, printColour::shadow);
    const int pinY = ring.bottom() - ring.width() / 2; // the ring's box holds the arrow above it
    QVERIFY2(line.top() >= pinY - 4 && line.bottom() >= ring.bottom() - 6 && line.width() < 12,
             qPrintable(QString("line %1,%2 %3x%4").arg(line.x()).arg(line.y()).arg(line.width()).arg(line.height())));
  }

  // File, "Installation sheet...": the PDF of two A4 pages, the numbers the
  // panel shows under the window's caption, then the template across the
  // printable width.
  void installationSheetIsWrittenFromTheFileMenu() {
    test::WindowFixture f;
    chooseMoment(f);
    const AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    QAction *sheet = f.window().findChild<QAction *>("InstallationSheet1");
    QVERIFY(sheet != nullptr);
    QCOMPARE(sheet->shortcut(), QKeySequence("Ctrl+P"));

    // Cancelled: nothing written, nothing said.
    sheet->trigger();
    QCOMPARE(f.prints.suggestions, std::vector<std::string>{"korvane-sheet.pdf"});
    QVERIFY(f.messages.shown.empty());

    f.prints.file = f.program.path() / "sheet.pdf";
    sheet->trigger();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(test::pdfPageCount(f.prints.file), 2);
    QVERIFY(f.window().statusPanel(1)->toolTip().contains(QString::fromStdString(f.prints.file.string())));
    const QString first = test::pdfText(f.prints.file, 1).simplified();
    QVERIFY2(first.startsWith("Installation sheet: "), qPrintable(first));
    for (const char *words : kCaption)
      QVERIFY2(first.contains(QString::fromUtf8(words)), qPrintable(first));
    // Azimuth, offset, tilt and rotation as the panel shows them, in degrees.
    const QRegularExpression number("^-?[0-9]+([.,][0-9]+)?");
    for (const char *label : {"Label16", "Label38", "Label40", "Label36"}) {
      const QString shown = number.match(panel->labelText(label)).captured(0);
      QVERIFY2(!shown.isEmpty() && first.contains(shown + QString::fromUtf8("\u00b0")),
               qPrintable(QString(label) + " " + shown + " not in " + first));
    }
    QVERIFY2(first.contains("Plumb measure X " + panel->labelText("Label42")), qPrintable(first));
    // 2026 lies in the magnetic model's years: the compass bearing is given.
    QVERIFY2(first.contains("Compass bearing") && first.contains("(declination"), qPrintable(first));
    const QString second = test::pdfText(f.prints.file, 2).simplified();
    QVERIFY2(second.startsWith("Sun-shadow template: Eutelsat W4,Sesat 36.0E"), qPrintable(second));
    const QImage page = test::renderPdfPage(f.prints.file, 2, 100);
    // A4, 210 x 297 mm, at 100 dpi.
    QVERIFY2(qAbs(page.width() - 827) <= 1 && qAbs(page.height() - 1169) <= 1,
             qPrintable(QString::number(page.height())));
    QVERIFY(test::pixelsToMm(templateRing(page).width(), 100) >= 150);

    // The dialog offers the last file again; a file that cannot be written
    // is reported with its name.
    f.prints.file = f.program.path() / "absent" / "sheet.pdf";
    sheet->trigger();
    QCOMPARE(f.prints.suggestions.back(), (f.program.path() / "sheet.pdf").string());
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QVERIFY2(f.messages.shown[0].text.find(f.prints.file.string()) != std::string::npos,
             f.messages.shown[0].text.c_str());
    QVERIFY(!fs::exists(f.prints.file.parent_path()));

    // Without a satellite there is no sheet to make.
    f.window().satellitesTab()->list()->selectionModel()->clearCurrentIndex();
    const int asked = f.prints.asked;
    sheet->trigger();
    QCOMPARE(f.prints.asked, asked);
    QCOMPARE(f.messages.shown.back().text, std::string("Please select satellite first"));

    // Nor for a satellite below the horizon: 113.0 E from the default site
    // (elevation -1.01, as korvane sheet says), and no file is asked for.
    f.window().satellitesTab()->selectRow(65);
    sheet->trigger();
    QCOMPARE(f.prints.asked, asked);
    QCOMPARE(f.messages.shown.back().kind, std::string("error"));
    QCOMPARE(f.messages.shown.back().text,
             std::string("Palapa C2 113.0E is below the horizon here (elevation -1.01\u00b0): no sheet to make"));
  }
};

QTEST_MAIN(PrintsTest)
#include "test_prints.moc"
