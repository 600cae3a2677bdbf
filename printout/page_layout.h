#pragma once
// Laying out a printed page: the printable area inside the margins in the
// painter's coordinates (the paper's top-left corner at the origin, device
// pixels), sizes given in millimetres and points whatever the resolution, and
// the caption at the top of the page.

#include "printout/page_caption.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace korvane {

// The margin on every side of a printed page, unless the printer needs more.
inline constexpr double kPageMarginMm = 15;

struct PageFrame {
  QRectF paper;         // the whole sheet
  QRectF area;          // the printable area inside the margins
  double dotsPerMm = 1; // device pixels per millimetre
  double mm(double millimetres) const { return millimetres * dotsPerMm; }
};

// The frame of a page of the layout's size and orientation at `dotsPerInch`:
// margins of kPageMarginMm, or the layout's minimum margins where those are
// wider. The layout's own margins are not used.
PageFrame pageFrame(const QPageLayout &layout, int dotsPerInch);

// A font of `points` at the frame's scale. Its size is set in device pixels,
// so that a page comes out the same on a printer, a PDF writer and an image.
QFont pageFont(const PageFrame &frame, double points, bool bold = false);
// The same for a size in device pixels.
QFont printFont(double pixels, bool bold = false);

// The caption's lines: the title with the satellite ("Sun-shadow template:
// Eutelsat W4,Sesat 36.0E", or the title alone), "Site: ...", "Date and local
// time: ..." (each where it is given), then each note.
QStringList captionLines(const PageCaption &caption);

// Draws the caption at the top of the frame's area (the first line in bold,
// long lines wrapped), with a thin rule under it; returns the area below it.
QRectF drawCaption(QPainter &painter, const PageFrame &frame, const PageCaption &caption);

// Draws `text` word-wrapped into the width of `box` from its top; returns the
// height it took.
double drawTextBlock(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
                     int alignment = Qt::AlignLeft);

// The whole bitmap stretched into (x, y, width, height) of the page, in device
// pixels, with a plain copy: every picture pixel becomes a block of page
// pixels, as crisp as on the screen.
void printBitmap(QPainter &page, quint16 x, quint16 y, quint16 width, quint16 height, const QImage &bitmap);

// The largest rectangle of the picture's proportions inside `box`, centred
// across it and at its top.
QRectF fittedRect(const QRectF &box, QSizeF picture);

} // namespace korvane
