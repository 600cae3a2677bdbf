#include "platform/printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace korvane {

void PrintBitmap(QPainter &page, quint16 x, quint16 y, quint16 width, quint16 height, const QImage &bitmap) {
  // A plain copy, no smoothing: every picture pixel becomes a block of page
  // pixels, as crisp as on the screen.
  page.save();
  page.setRenderHint(QPainter::SmoothPixmapTransform, false);
  page.drawImage(QRect(x, y, width, height), bitmap.convertToFormat(QImage::Format_RGB888));
  page.restore();
}

namespace {

class QtPrintDialogs final : public PrintDialogs {
public:
  bool choosePrinter(QPrinter &printer, QWidget *parent) override {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }
};

} // namespace

PrintDialogs &systemPrintDialogs() {
  static QtPrintDialogs dialogs;
  return dialogs;
}

PrintResult printPicture(const QImage &picture, PrintDialogs &dialogs, QWidget *parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true); // coordinates from the paper's corner
  if (!dialogs.choosePrinter(printer, parent))
    return {PrintResult::Cancelled};
  QPainter page;
  if (!page.begin(&printer))
    return {PrintResult::Failed};
  PrintBitmap(page, 0, 0, static_cast<quint16>(4 * picture.width()), static_cast<quint16>(4 * picture.height()),
              picture);
  if (!page.end() || printer.printerState() == QPrinter::Error)
    return {PrintResult::Failed};
  return {PrintResult::Printed};
}

} // namespace korvane
