// Printing a page to a PDF file, and the help window.

#include "gui_support.h"
#include "pdf_pages.h"
#include "platform/widgets/help_viewer.h"
#include "platform/widgets/printing.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTextBrowser>
#include <QtTest>

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Chooses a PDF file instead of a printer, at a fixed resolution.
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

} // namespace

class PrintingHelpTest : public QObject {
  Q_OBJECT
private slots:
  // A page is painted from the paper's corner and given the area inside
  // margins of 15 mm; the dialog offers the orientation the print asks for.
  void pageIsLaidOutInsideTheMargins_data() {
    QTest::addColumn<int>("orientation");
    QTest::newRow("portrait") << int(QPageLayout::Portrait);
    QTest::newRow("landscape") << int(QPageLayout::Landscape);
  }
  void pageIsLaidOutInsideTheMargins() {
    QFETCH(int, orientation);
    test::TempFolder dir;
    const fs::path pdf = dir.path() / "page.pdf";
    PdfPrintDialogs dialogs(pdf.string());
    QVERIFY(printPage(dialogs, nullptr, QPageLayout::Orientation(orientation),
                      [](QPainter &page, const PageFrame &frame) { page.fillRect(frame.area, Qt::red); }));
    const QImage page = test::renderPdfPage(pdf, 1, 100);
    QVERIFY(!page.isNull());
    QCOMPARE(page.width() > page.height(), orientation == QPageLayout::Landscape);
    // 15 mm at 100 dpi: 59 pixels from each edge of the paper.
    const QRect red = test::colourBox(page, Qt::red);
    const int margin = qRound(15 / 25.4 * 100);
    QVERIFY2(qAbs(red.left() - margin) <= 1 && qAbs(red.top() - margin) <= 1,
             qPrintable(QString("at %1, %2").arg(red.left()).arg(red.top())));
    QVERIFY2(
        qAbs(page.width() - 1 - red.right() - margin) <= 1 && qAbs(page.height() - 1 - red.bottom() - margin) <= 1,
        qPrintable(
            QString("to %1, %2 of %3 x %4").arg(red.right()).arg(red.bottom()).arg(page.width()).arg(page.height())));
  }

  void cancelledDialogPrintsNothing() {
    test::TempFolder dir;
    const std::string pdf = (dir.path() / "page.pdf").string();
    PdfPrintDialogs dialogs(pdf);
    dialogs.cancel = true;
    bool painted = false;
    QVERIFY(
        !printPage(dialogs, nullptr, QPageLayout::Portrait, [&](QPainter &, const PageFrame &) { painted = true; }));
    QCOMPARE(dialogs.asked, 1);
    QVERIFY(!painted);
    QVERIFY(!fs::exists(pdf));
  }

  void helpOpensItsContentsAndTopics() {
    test::ProgramCopy program;
    for (const auto &page : helpPages())
      QVERIFY2(fs::exists(program.path() / "help" / page.file), page.file);
    QCOMPARE(helpFileForTopic(1070), std::string("sun_table.html"));
    QCOMPARE(helpFileForTopic(4242), std::string("index.html"));

    auto help = makeHelpWindow(program.folder() + "help/");
    help->showTopic(1070);
    QTextBrowser *browser = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->objectName() == "HelpWindow")
        browser = w->findChild<QTextBrowser *>("HelpBrowser");
    QVERIFY(browser != nullptr);
    QVERIFY(browser->source().toLocalFile().endsWith("sun_table.html"));
    QVERIFY(!browser->toPlainText().isEmpty());
    help->showContents();
    QVERIFY(browser->source().toLocalFile().endsWith("index.html"));
  }
};

QTEST_MAIN(PrintingHelpTest)
#include "test_printing_help.moc"
