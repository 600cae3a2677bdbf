#include "printout/page_layout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvane {

PageFrame pageFrame(const QPageLayout &layout, int dotsPerInch) {
  PageFrame frame;
  frame.dotsPerMm = dotsPerInch / 25.4;
  frame.paper = QRectF(layout.fullRectPixels(dotsPerInch));
  QPageLayout inMm = layout;
  inMm.setUnits(QPageLayout::Millimeter);
  const QMarginsF least = inMm.minimumMargins();
  const auto side = [&](double minimum) { return frame.mm(std::max(kPageMarginMm, minimum)); };
  frame.area = frame.paper.adjusted(side(least.left()), side(least.top()), -side(least.right()), -side(least.bottom()));
  return frame;
}

QFont pageFont(const PageFrame &frame, double points, bool bold) {
  return printFont(points * 25.4 / 72 * frame.dotsPerMm, bold);
}

QFont printFont(double pixels, bool bold) {
  QFont font;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  // No "ff" or "fi" ligatures in Latin text, so that the PDF's text reads
  // back and searches as written.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QStringList captionLines(const PageCaption &caption) {
  QStringList lines;
  const QString title = QString::fromStdString(caption.title);
  lines << (caption.satellite.empty() ? title
                                      : QCoreApplication::translate("Printout", "%1: %2")
                                            .arg(title, QString::fromStdString(caption.satellite)));
  if (!caption.site.empty())
    lines << QCoreApplication::translate("Printout", "Site: %1").arg(QString::fromStdString(caption.site));
  if (!caption.moment.empty())
    lines << QCoreApplication::translate("Printout", "Date and local time: %1")
                 .arg(QString::fromStdString(caption.moment));
  for (const std::string &note : caption.notes)
    lines << QString::fromStdString(note);
  return lines;
}

double drawTextBlock(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, int alignment) {
  painter.save();
  painter.setFont(font);
  const int flags = alignment | Qt::AlignTop | Qt::TextWordWrap;
  const QRectF used = painter.boundingRect(QRectF(box.left(), box.top(), box.width(), 1e6), flags, text);
  painter.drawText(QRectF(box.left(), box.top(), box.width(), used.height()), flags, text);
  painter.restore();
  return used.height();
}

QRectF drawCaption(QPainter &painter, const PageFrame &frame, const PageCaption &caption) {
  const QStringList lines = captionLines(caption);
  painter.save();
  painter.setPen(Qt::black);
  double y = frame.area.top();
  for (int i = 0; i < lines.size(); ++i) {
    const QFont font = i == 0 ? pageFont(frame, 13, true) : pageFont(frame, 10);
    y += drawTextBlock(painter, QRectF(frame.area.left(), y, frame.area.width(), 0), lines[i], font);
    if (i == 0)
      y += frame.mm(1);
  }
  y += frame.mm(2);
  painter.setPen(QPen(QColor(150, 150, 150), frame.mm(0.3)));
  painter.drawLine(QPointF(frame.area.left(), y), QPointF(frame.area.right(), y));
  painter.restore();
  y += frame.mm(5);
  return QRectF(frame.area.left(), y, frame.area.width(), std::max(0.0, frame.area.bottom() - y));
}

void printBitmap(QPainter &page, quint16 x, quint16 y, quint16 width, quint16 height, const QImage &bitmap) {
  page.save();
  page.setRenderHint(QPainter::SmoothPixmapTransform, false);
  page.drawImage(QRect(x, y, width, height), bitmap.convertToFormat(QImage::Format_RGB888));
  page.restore();
}

QRectF fittedRect(const QRectF &box, QSizeF picture) {
  if (picture.isEmpty() || box.isEmpty())
    return QRectF(box.topLeft(), QSizeF(0, 0));
  const double scale = std::min(box.width() / picture.width(), box.height() / picture.height());
  const QSizeF size = picture * scale;
  return QRectF(box.left() + (box.width() - size.width()) / 2, box.top(), size.width(), size.height());
}

} // namespace korvane
