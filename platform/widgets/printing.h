#pragma once
// Printing of the program's pages: the print dialog, then one page laid out
// inside the margins by the page painting of printout/.

#include "printout/page_layout.h"

#include <QPageLayout>

#include <functional>
#include <optional>
#include <string>

class QPainter;
class QPrinter;
class QWidget;

namespace korvane {

// Asks the user for a printer; false when they cancel. Behind an interface so
// tests can choose a PDF file instead of clicking.
class PrintDialogs {
public:
  virtual ~PrintDialogs() = default;
  virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
};

PrintDialogs &systemPrintDialogs();

// Asks the user for a PDF file to write; none when they cancel. Behind an
// interface so tests can give a path instead of clicking.
class PdfFileDialogs {
public:
  virtual ~PdfFileDialogs() = default;
  // Offers `suggested` (a name or a whole path, UTF-8); the chosen path ends
  // in ".pdf". The system's dialog asks before an existing file is replaced.
  virtual std::optional<std::string> choosePdfFile(QWidget *parent, const std::string &suggested) = 0;
};

PdfFileDialogs &systemPdfFileDialogs();

// How a print ended. True only when the page was printed.
struct PrintResult {
  enum Outcome { Printed, Cancelled, Failed };
  Outcome outcome = Cancelled;
  explicit operator bool() const { return outcome == Printed; }
};

// What a "Print" button does: the print dialog (offering `orientation`),
// then one page that `paint` fills: the painter's origin is the paper's
// corner, and the frame gives the area inside the margins and the scale.
// Cancelled when the user cancels the dialog; Failed when the dialog was
// confirmed but the job could not start or be finished.
PrintResult printPage(PrintDialogs &dialogs, QWidget *parent, QPageLayout::Orientation orientation,
                      const std::function<void(QPainter &, const PageFrame &)> &paint);

} // namespace korvane
