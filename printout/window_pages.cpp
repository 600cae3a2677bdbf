#include "printout/window_pages.h"

#include "common/numbers.h"
#include "printout/sky_pictures.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

QString tr(const char *text) { return QCoreApplication::translate("Printout", text); }

// The height a wrapped text takes in the width of `box`.
double textHeight(QPainter &painter, double width, const QString &text, const QFont &font) {
  painter.save();
  painter.setFont(font);
  const double h = painter.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text).height();
  painter.restore();
  return h;
}

} // namespace

QString towardsTheSatelliteText() { return tr("TOWARDS THE SATELLITE"); }

QString shadowTemplateSteps() {
  return tr("1. Lay the sheet flat and level in the sun, face up.\n"
            "2. Stand a pin upright on the mark at the centre.\n"
            "3. Turn the sheet until the pin's shadow lies along the red line.\n"
            "4. The arrow now points at the satellite's azimuth: mark that direction and turn the dish to it.\n"
            "The line holds at the date and local time above only.");
}

void paintSunShadowPage(QPainter &painter, const PageFrame &frame, const PageCaption &caption,
                        std::optional<double> difference) {
  const QRectF below = drawCaption(painter, frame, caption);
  const QFont stepsFont = pageFont(frame, 10);
  const QString steps = shadowTemplateSteps();
  const double stepsHeight = textHeight(painter, below.width(), steps, stepsFont);
  const double arrow = frame.mm(kTemplateArrowMm);
  // The ring across the width, unless the page is too short for it.
  const double diameter =
      std::max(0.0, std::min(below.width() - frame.mm(1), below.height() - arrow - stepsHeight - frame.mm(8)));
  const QPointF centre(below.center().x(), below.top() + arrow + diameter / 2);
  paintShadowTemplate(painter, centre, diameter / 2, difference, towardsTheSatelliteText(), frame.dotsPerMm);
  painter.setPen(Qt::black);
  drawTextBlock(painter, QRectF(below.left(), centre.y() + diameter / 2 + frame.mm(6), below.width(), 0), steps,
                stepsFont);
}

void paintDishPanelPage(QPainter &painter, const PageFrame &frame, const PageCaption &caption,
                        const DishPanelPrint &panel) {
  const QRectF below = drawCaption(painter, frame, caption);
  const QImage pictures[] = {panel.compass, panel.converter, panel.offset};
  const double gap = frame.mm(6);
  double pixelsWide = 0, pixelsHigh = 0;
  for (const QImage &p : pictures) {
    pixelsWide += p.width();
    pixelsHigh = std::max(pixelsHigh, static_cast<double>(p.height()));
  }
  // One scale for the three, so that they keep their sizes to each other,
  // across the width and within half the height left.
  double scale = 0;
  if (pixelsWide > 0 && pixelsHigh > 0)
    scale = std::min((below.width() - 2 * gap) / pixelsWide, below.height() / 2 / pixelsHigh);
  double x = below.left();
  for (const QImage &p : pictures) {
    const QRectF box(x, below.top(), p.width() * scale, p.height() * scale);
    printBitmap(painter, static_cast<quint16>(std::lround(box.left())), static_cast<quint16>(std::lround(box.top())),
                static_cast<quint16>(std::lround(box.width())), static_cast<quint16>(std::lround(box.height())), p);
    x += box.width() + gap;
  }

  // The numbers: captions on the left, values beside them.
  const QFont captionFont = pageFont(frame, 11);
  const QFont valueFont = pageFont(frame, 11, true);
  const double captionWidth = below.width() * 0.35;
  double y = below.top() + pixelsHigh * scale + frame.mm(8);
  painter.setPen(Qt::black);
  for (const auto &[name, value] : panel.numbers) {
    const double h1 = drawTextBlock(painter, QRectF(below.left(), y, captionWidth - frame.mm(3), 0), name, captionFont);
    const double h2 = drawTextBlock(painter, QRectF(below.left() + captionWidth, y, below.width() - captionWidth, 0),
                                    value, valueFont);
    y += std::max(h1, h2) + frame.mm(1.5);
  }
}

void paintMultiFeedPage(QPainter &painter, const PageFrame &frame, const PageCaption &caption, const QImage &drawing) {
  const QRectF below = drawCaption(painter, frame, caption);
  const QFont noteFont = pageFont(frame, 10);
  const double noteHeight = QFontMetricsF(noteFont).height() * 2 + frame.mm(4);
  const QRectF box = fittedRect(below.adjusted(0, 0, 0, -noteHeight), QSizeF(drawing.size()));
  printBitmap(painter, static_cast<quint16>(std::lround(box.left())), static_cast<quint16>(std::lround(box.top())),
              static_cast<quint16>(std::lround(box.width())), static_cast<quint16>(std::lround(box.height())), drawing);
  painter.setPen(QPen(printColour::soft, frame.mm(0.2)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
  // One pixel of the drawing is a millimetre of the dish.
  if (drawing.width() > 0 && box.width() > 0) {
    const double mmOnPagePerMm = box.width() / frame.dotsPerMm / drawing.width();
    const QString ratio = QString::fromStdString(numberText(roundHundredths(1 / mmOnPagePerMm)));
    painter.setPen(Qt::black);
    drawTextBlock(painter, QRectF(below.left(), box.bottom() + frame.mm(3), below.width(), 0),
                  tr("Scale 1 : %1: one millimetre on the page is %1 mm on the dish.").arg(ratio), noteFont);
  }
}

} // namespace korvane
