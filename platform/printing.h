#pragma once
// Printing of the program's pictures.

#include <QImage>

class QPainter;
class QPrinter;
class QWidget;

namespace korvane {

// Draws the whole image stretched into (x, y, width, height) of the page the
// painter is on, in the page's device pixels.
void PrintBitmap(QPainter &page, quint16 x, quint16 y, quint16 width, quint16 height, const QImage &bitmap);

// Asks the user for a printer; false when they cancel. Behind an interface so
// tests can choose a PDF file instead of clicking.
class PrintDialogs {
public:
  virtual ~PrintDialogs() = default;
  virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
};

PrintDialogs &systemPrintDialogs();

// How a print ended. True only when the page was printed.
struct PrintResult {
  enum Outcome { Printed, Cancelled, Failed };
  Outcome outcome = Cancelled;
  explicit operator bool() const { return outcome == Printed; }
};

// What a "Print" button does: the print dialog, then one page holding the
// picture at four times its pixel size from the page's top-left corner.
// Cancelled when the user cancels the dialog; Failed when the dialog was
// confirmed but the job could not start or be finished.
PrintResult printPicture(const QImage &picture, PrintDialogs &dialogs, QWidget *parent);

} // namespace korvane
