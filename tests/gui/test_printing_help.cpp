// Printing a picture to a PDF file, and the help window.

#include "gui_support.h"
#include "platform/help_viewer.h"
#include "platform/printing.h"

#include <QImage>
#include <QListWidget>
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

// The bounding box of the red pixels of a page.
QRect redArea(const QImage &page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

} // namespace

class PrintingHelpTest : public QObject {
  Q_OBJECT
private slots:
  void printsAtFourTimesThePixelSizeFromTheCorner() {
    test::TempFolder dir;
    const std::string pdf = (dir.path() / "page.pdf").string();
    PdfPrintDialogs dialogs(pdf);
    QImage picture(50, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(printPicture(picture, dialogs, nullptr));

    // Render the page at the printer's resolution: one page pixel per device pixel.
    const QString prefix = QString::fromStdString((dir.path() / "page").string());
    QProcess render;
    render.start("pdftoppm", {"-r", "300", "-png", "-singlefile", QString::fromStdString(pdf), prefix});
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 0);
    QImage page(prefix + ".png");
    QVERIFY(!page.isNull());
    const QRect red = redArea(page);
    QVERIFY2(qAbs(red.left()) <= 1 && qAbs(red.top()) <= 1, "the picture is not at the page's corner");
    QVERIFY2(qAbs(red.width() - 200) <= 2, qPrintable(QString("width %1, not 200").arg(red.width())));
    QVERIFY2(qAbs(red.height() - 120) <= 2, qPrintable(QString("height %1, not 120").arg(red.height())));
  }

  void cancelledDialogPrintsNothing() {
    test::TempFolder dir;
    const std::string pdf = (dir.path() / "page.pdf").string();
    PdfPrintDialogs dialogs(pdf);
    dialogs.cancel = true;
    QImage picture(10, 10, QImage::Format_RGB32);
    QVERIFY(!printPicture(picture, dialogs, nullptr));
    QCOMPARE(dialogs.asked, 1);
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
