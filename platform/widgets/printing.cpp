/*
 * Connects the print and PDF-save dialogs to Qt and drives a one-page print job. printPage sets up
 * a high-resolution printer and lets the dialog interface configure it. It then opens a painter,
 * passes it and the page frame to the caller's paint function, and reports how the job ended.
 */
#include "platform/widgets/printing.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace korvane {

namespace {

class QtPrintDialogs final : public PrintDialogs {
public:
  bool choosePrinter(QPrinter &printer, QWidget *parent) override {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }
};

class QtPdfFileDialogs final : public PdfFileDialogs {
public:
  std::optional<std::string> choosePdfFile(QWidget *parent, const std::string &suggested) override {
    QString file = QFileDialog::getSaveFileName(parent, QObject::tr("Save the installation sheet"),
                                                QString::fromStdString(suggested), QObject::tr("PDF (*.pdf)"));
    if (file.isEmpty())
      return std::nullopt;
    // Example: "sheet" becomes "sheet.pdf", while "Sheet.PDF" is kept as typed.
    if (QFileInfo(file).suffix().compare("pdf", Qt::CaseInsensitive) != 0)
      file += ".pdf";
    return file.toStdString();
  }
};

} // namespace

PrintDialogs &systemPrintDialogs() {
  static QtPrintDialogs dialogs;
  return dialogs;
}

PdfFileDialogs &systemPdfFileDialogs() {
  static QtPdfFileDialogs dialogs;
  return dialogs;
}

PrintResult printPage(PrintDialogs &dialogs, QWidget *parent, QPageLayout::Orientation orientation,
                      const std::function<void(QPainter &, const PageFrame &)> &paint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(orientation);
  printer.setFullPage(true); // coordinates from the paper's corner; the frame keeps the margins
  if (!dialogs.choosePrinter(printer, parent))
    return {PrintResult::Cancelled};
  QPainter page;
  if (!page.begin(&printer))
    return {PrintResult::Failed};
  paint(page, pageFrame(printer.pageLayout(), printer.resolution()));
  // Even after paint has run, a failed end() or a printer left in its error state counts as
  // Failed.
  if (!page.end() || printer.printerState() == QPrinter::Error)
    return {PrintResult::Failed};
  return {PrintResult::Printed};
}

} // namespace korvane
