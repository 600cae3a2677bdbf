// The Sun tab on its own: "Generate" fills the report from the shown state,
// "Save" writes it, "?" opens its help topic, "Print" prints the sun-shadow
// picture and the list shows the days of the sun behind the satellite; and in
// the window, the list following the selected satellite into the report.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/sun_tab.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"
#include "pdf_pages.h"
#include "printout/sky_pictures.h"
#include "sun/date_time.h"

#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

class RecordingHelp final : public HelpViewer {
public:
  void showContents() override { shown.push_back(0); }
  void showTopic(int topic) override { shown.push_back(topic); }
  std::vector<int> shown;
};

// Gives the next path in `answers` (none = the user cancels), recording what
// the dialog offered.
class FakeSaveDialogs final : public SaveDialogs {
public:
  std::optional<std::string> chooseFile(QWidget *, const std::string &defaultName) override {
    offered.push_back(defaultName);
    return answer;
  }
  std::optional<std::string> answer;
  std::vector<std::string> offered;
};

// Chooses a PDF file instead of a printer, at 300 dpi.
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

// The default site on 17 March 2009, zone +3, sunrise 06:41:49.4 and sunset
// 18:38:56.9, satellite azimuth 180, an empty transponder grid.
ReportInputs march17() {
  ReportInputs in;
  in.version = "1.10.0.45";
  in.webAddress = "https://www.example.org/korvane/";
  in.satellite = ReportSatellite{"Eutelsat W5", "E", "70", "5", "180", "25.37", "-12.5", "12:40", "-435", std::nullopt};
  in.dateText = "17.03.2009";
  in.date = DateTime::fromCivil(2009, 3, 17);
  in.site = {56 + 46 / 60.0, 37 + 8 / 60.0};
  in.zoneHours = 3;
  in.sunrise = in.date.days() + timeValue(6, 41, 49, 400);
  in.sunset = in.date.days() + timeValue(18, 38, 56, 900);
  return in;
}

// Two days of the sun behind the satellite: 2 March 2009 12:40, 0.42 degrees
// (0.4249 rounds down), and 14 October 2009 9:05, exactly 1.5.
std::vector<SunTransit> twoDays() {
  return {{dateValue(2009, 3, 2) + timeValue(12, 40, 0), 0.4249}, {dateValue(2009, 10, 14) + timeValue(9, 5, 0), 1.5}};
}

QStringList entries(const QListWidget &list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i)
    out.push_back(list.item(i)->text());
  return out;
}

void click(SunTab &tab, const char *button) {
  auto *b = tab.findChild<QPushButton *>(button);
  QVERIFY2(b != nullptr, button);
  b->click();
}

} // namespace

class SunTabTest : public QObject {
  Q_OBJECT
private:
  struct Fixture {
    test::TempFolder dir;
    test::RecordingMessageBoxes messages;
    RecordingHelp help;
    FakeSaveDialogs saves;
    std::unique_ptr<PdfPrintDialogs> prints;
    AppContext context;
    std::unique_ptr<SunTab> tab;

    Fixture() {
      prints = std::make_unique<PdfPrintDialogs>((dir.path() / "page.pdf").string());
      context.programFolder = dir.folder();
      context.messages = &messages;
      context.help = &help;
      context.printDialogs = prints.get();
      tab = std::make_unique<SunTab>(context);
      tab->setSaveDialogs(&saves);
    }
    QString memo() const { return tab->report()->toPlainText(); }
  };

private slots:
  void namesItsControls() {
    Fixture f;
    for (const char *name : {"Image3", "Memo1", "Button7", "Button6", "Button1", "Button11"})
      QVERIFY2(f.tab->findChild<QWidget *>(name) != nullptr, name);
    QCOMPARE(f.tab->findChild<QPushButton *>("Button7")->text(), QString("Generate"));
    QCOMPARE(f.tab->findChild<QLabel *>("Image3")->size(), QSize(409, 409));
    QVERIFY(!f.tab->report()->isReadOnly()); // the user may edit the report before saving
    // No "blank.bmp" in the folder: a plain sheet of the picture's size that
    // names the missing file.
    const QImage sheet = f.tab->sunShadow();
    QCOMPARE(sheet.size(), QSize(409, 409));
    QImage white(300, 60, sheet.format());
    white.fill(Qt::white);
    QVERIFY(sheet.copy(55, 175, 300, 60) != white);
  }

  void generateFillsTheReportFromTheShownState() {
    Fixture f;
    click(*f.tab, "Button7"); // no source yet: nothing happens
    QVERIFY(f.memo().isEmpty());

    f.tab->setReportSource(march17);
    click(*f.tab, "Button7");
    const QStringList lines = f.memo().split('\n');
    QCOMPARE(lines.size(), 14 + 717); // header, satellite, empty grid, then the table
    QCOMPARE(lines[0], QString("Velmora TV: Installer's assistant v.1.10.0.45"));
    QCOMPARE(lines[4], QString("Satellite: Eutelsat W5 70.5E"));
    QCOMPARE(lines[11], QString("Transponders "));
    QCOMPARE(lines[12], QString(" "));
    QCOMPARE(lines[13], QString("Sun table "));
    QVERIFY(lines.contains("Time: 12:41 Sun: 180.34 o   Sat-Sun= 0.34 o"));
    QVERIFY(f.messages.shown.empty());

    // A new report replaces the old one; a bad azimuth keeps the lines made
    // so far and says why the table is missing.
    f.tab->setReportSource([] {
      ReportInputs in = march17();
      in.satellite->azimuth = "abc";
      return in;
    });
    click(*f.tab, "Button7");
    QCOMPARE(f.memo().split('\n').size(), 14);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QVERIFY(f.messages.shown[0].text.find("abc") != std::string::npos);
  }

  void transitListShowsTheDaysGiven() {
    Fixture f;
    auto *list = f.tab->findChild<QListWidget *>("TransitList");
    QVERIFY(list != nullptr);
    QVERIFY(list == f.tab->transitList());
    QCOMPARE(f.tab->findChild<QLabel *>("TransitCaption")->text(),
             QString("The sun behind the satellite (next 12 months):"));
    QCOMPARE(list->count(), 0);
    QVERIFY(!f.tab->transits());

    f.tab->setTransits(twoDays(), "Eutelsat W5");
    QCOMPARE(entries(*list),
             (QStringList{QString::fromUtf8("2009-03-02 12:40  0.42°"), QString::fromUtf8("2009-10-14 09:05  1.50°")}));
    QCOMPARE(f.tab->findChild<QLabel *>("TransitSatellite")->text(), QString("Eutelsat W5"));
    QVERIFY(f.tab->transits());
    QCOMPARE(f.tab->transits()->size(), std::size_t(2));

    // Another satellite replaces the list; one without a day says so.
    f.tab->setTransits({}, "Astra 1");
    QCOMPARE(entries(*list), QStringList{"none within 2 degrees in the next 12 months"});
    QCOMPARE(f.tab->findChild<QLabel *>("TransitSatellite")->text(), QString("Astra 1"));
    QVERIFY(f.tab->transits() && f.tab->transits()->empty());

    // A satellite below the horizon: the list says so, as the command line
    // does, and the report's section says the same.
    f.tab->setSatelliteBelowHorizon("Palapa C2");
    QCOMPARE(entries(*list), QStringList{"none: the satellite is below the horizon at this site"});
    QVERIFY(f.tab->satelliteBelowHorizon());
    f.tab->setReportSource([&f] {
      ReportInputs in = march17();
      in.transits = f.tab->transits();
      in.satelliteBelowHorizon = f.tab->satelliteBelowHorizon();
      return in;
    });
    click(*f.tab, "Button7");
    QVERIFY(f.memo().endsWith("Sun behind the satellite \nnone: the satellite is below the horizon at this site"));

    f.tab->clearTransits();
    QCOMPARE(list->count(), 0);
    QVERIFY(!f.tab->transits());
    QVERIFY(!f.tab->satelliteBelowHorizon());
  }

  // In the window: choosing a satellite fills the list once the typing has
  // paused, from the date field's day; "Generate" ends with the same days.
  void chosenSatelliteFillsTheListAndTheReport() {
    test::WindowFixture f;
    f.show();
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 3, 17));
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(9, 43, 30));
    auto *tab = f.window().findChild<SunTab *>();
    auto *list = tab->transitList();
    f.window().satellitesTab()->selectRow(20); // Eutelsat W4 36.0 E
    QTRY_VERIFY_WITH_TIMEOUT(tab->findChild<QLabel *>("TransitSatellite")->text() == "Eutelsat W4,Sesat", 10000);
    const QStringList days = entries(*list);
    // An autumn and a spring run of days, the first in October 2009.
    QVERIFY2(days.size() >= 16, qPrintable(days.join(" | ")));
    QVERIFY(days.front().startsWith("2009-10-"));
    QVERIFY(days.back().startsWith("2010-0"));

    f.find<QPushButton>("Button7")->click();
    const QStringList lines = tab->report()->toPlainText().split('\n');
    const qsizetype section = lines.indexOf("Sun behind the satellite ");
    QVERIFY(section > 0);
    QStringList reported = lines.mid(section + 1);
    reported.replaceInStrings(" o", QString::fromUtf8("°"));
    QCOMPARE(reported, days);

    // A satellite below the horizon there says so.
    f.window().satellitesTab()->selectRow(65); // Palapa C2 113.0 E, elevation -1.01
    QTRY_VERIFY_WITH_TIMEOUT(tab->findChild<QLabel *>("TransitSatellite")->text() == "Palapa C2", 10000);
    QCOMPARE(entries(*list), QStringList{"none: the satellite is below the horizon at this site"});
  }

  void generateAddsTheDaysAfterTheTable() {
    Fixture f;
    f.tab->setReportSource([] {
      ReportInputs in = march17();
      in.transits = twoDays();
      return in;
    });
    click(*f.tab, "Button7");
    const QStringList lines = f.memo().split('\n');
    QCOMPARE(lines.size(), 14 + 717 + 4);
    QCOMPARE(lines[14 + 716], QString("Time: 18:38 Sun: 269.02 o   Sat-Sun= 89.02 o"));
    QCOMPARE(lines.mid(14 + 717),
             (QStringList{" ", "Sun behind the satellite ", "2009-03-02 12:40  0.42 o", "2009-10-14 09:05  1.50 o"}));
    QVERIFY(f.messages.shown.empty());
  }

  void saveWritesWhatTheBoxHolds() {
    Fixture f;
    f.tab->setReportSource(march17);
    click(*f.tab, "Button7");
    const fs::path file = f.dir.path() / "report.txt";
    f.saves.answer = file.string();
    click(*f.tab, "Button6");
    const std::string bytes = test::readFile(file);
    // The title first and CR LF after every line.
    QVERIFY(bytes.rfind("Velmora TV: Installer's assistant v.1.10.0.45\r\n", 0) == 0);
    QVERIFY(bytes.find("\r\nTime: 12:41 Sun: 180.34 o   Sat-Sun= 0.34 o\r\n") != std::string::npos);
    QVERIFY(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
    QCOMPARE(std::count(bytes.begin(), bytes.end(), '\n'), 14L + 717L);

    // The user's edit is saved, over the same file without a question; the
    // dialog offered the default name first and the last chosen file next.
    f.tab->report()->setPlainText(QString::fromUtf8("Ёлка\nline two\n"));
    click(*f.tab, "Button6");
    QCOMPARE(test::readFile(file), std::string("\xA8\xEB\xEA\xE0\r\nline two\r\n"));
    QCOMPARE(f.saves.offered, (std::vector<std::string>{"korvane.txt", file.string()}));
    QVERIFY(f.messages.shown.empty());

    // Cancelling writes nothing.
    f.saves.answer.reset();
    f.tab->report()->setPlainText("cancelled");
    click(*f.tab, "Button6");
    QCOMPARE(test::readFile(file), std::string("\xA8\xEB\xEA\xE0\r\nline two\r\n"));
  }

  void failedSaveIsReportedAndKeepsTheReport() {
    Fixture f;
    f.tab->setReportSource(march17);
    click(*f.tab, "Button7");
    const QString before = f.memo();
    const fs::path file = f.dir.path() / "missing folder" / "korvane.txt";
    f.saves.answer = file.string();
    click(*f.tab, "Button6");
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
    QVERIFY2(f.messages.shown[0].text.find(file.string()) != std::string::npos, f.messages.shown[0].text.c_str());
    QCOMPARE(f.memo(), before);
    QVERIFY(!fs::exists(file));
  }

  void helpOpensItsTopic() {
    Fixture f;
    click(*f.tab, "Button11");
    QCOMPARE(f.help.shown, std::vector<int>{1070});
  }

  void printThatFailsIsReported() {
    Fixture f;
    PdfPrintDialogs nowhere((f.dir.path() / "absent" / "page.pdf").string());
    f.context.printDialogs = &nowhere;
    click(*f.tab, "Button1");
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, std::string("error"));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
    QVERIFY(!fs::exists(f.dir.path() / "absent"));
  }

  // "Print" prints the sun-shadow template across the printable width (at
  // least 15 cm), under the caption the window gives it, with the shadow
  // line towards the sun's azimuth less the satellite's: 90 degrees, to the
  // left of the pin.
  void printPrintsTheTemplateAcrossThePage() {
    Fixture f;
    f.context.pageCaption = [] {
      PageCaption c;
      c.satellite = "Eutelsat W4,Sesat 36.0E";
      c.site = "56\u00b046' N 37\u00b008' E (56.7667, 37.1333)";
      c.moment = "2009-03-17 12:43:30 UTC+3";
      return c;
    };
    f.tab->setShadowLine(90);
    click(*f.tab, "Button1");
    const fs::path pdf = f.dir.path() / "page.pdf";
    const QString text = test::pdfText(pdf, 1).simplified();
    QVERIFY2(text.contains("Sun-shadow template: Eutelsat W4,Sesat 36.0E"), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("Site: 56\u00b046' N 37\u00b008' E")), qPrintable(text));
    QVERIFY2(text.contains("Date and local time: 2009-03-17 12:43:30 UTC+3"), qPrintable(text));

    const int dpi = 100;
    const QImage page = test::renderPdfPage(pdf, 1, dpi);
    QVERIFY(!page.isNull());
    const QRect ring = test::colourBox(page, printColour::ring);
    const double across = test::pixelsToMm(ring.width(), dpi);
    QVERIFY2(across >= 150, qPrintable(QString("the template is %1 mm across").arg(across)));
    // Inside the margins: nothing of it cut off at the paper's edge.
    QVERIFY2(test::pixelsToMm(ring.left(), dpi) >= 14.5 &&
                 test::pixelsToMm(page.width() - 1 - ring.right(), dpi) >= 14.5,
             qPrintable(QString("from %1 to %2 of %3").arg(ring.left()).arg(ring.right()).arg(page.width())));
    // The ring's box holds the arrow above it: the pin is a radius up from
    // its bottom.
    const QRect line = test::colourBox(page, printColour::shadow);
    const int pinY = ring.bottom() - ring.width() / 2;
    QVERIFY2(line.right() <= ring.center().x() + 4 && line.left() < ring.left() + ring.width() / 8 &&
                 qAbs(line.center().y() - pinY) <= 4,
             qPrintable(QString("line %1,%2 %3x%4").arg(line.x()).arg(line.y()).arg(line.width()).arg(line.height())));

    // Before a satellite is chosen: the template without a line.
    f.tab->setShadowLine(std::nullopt);
    click(*f.tab, "Button1");
    QVERIFY(test::colourBox(test::renderPdfPage(pdf, 1, dpi), printColour::shadow).isEmpty());
  }
};

QTEST_MAIN(SunTabTest)
#include "test_sun_tab.moc"
