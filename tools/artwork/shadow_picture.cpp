// Background of the sun-shadow diagram, 409 x 409: a light sheet seen from
// above with an upright pin standing at pixel (200, 200), rings and a tick
// every 10 degrees around it. The sheet is laid with its top edge towards the
// satellite, whatever the satellite's azimuth, so it carries no compass
// letters: an arrow and the words "towards the satellite" mark the top edge.
// The program draws the shadow from the pin outwards (up to 172 pixels long)
// and a legend line with its text in the top-left strip, which is left plain.
#include "artwork.h"

#include <QPainter>

#include <numbers>

namespace artwork {

QImage shadowPicture() {
  QImage image = newPicture(409, 409, colour::paper);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  const QPointF pin(200.5, 200.5); // middle of pixel (200, 200)
  const double outer = 172;        // the drawn shadow ends on this ring

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour::faint, 1.0));
  for (int ring = 1; ring <= 3; ++ring)
    painter.drawEllipse(pin, outer * ring / 4, outer * ring / 4);
  painter.setPen(QPen(colour::faint, 1.0, Qt::DashLine));
  for (int azimuth = 0; azimuth < 180; azimuth += 30)
    painter.drawLine(azimuthPoint(pin, outer - 10, azimuth), azimuthPoint(pin, outer - 10, azimuth + 180));
  painter.setPen(QPen(colour::inkSoft, 1.2));
  painter.drawEllipse(pin, outer, outer);
  drawAzimuthTicks(painter, pin, outer, 5.0, 10.0, QPen(colour::inkSoft, 1.0), QPen(colour::inkSoft, 1.6), false);

  // The top edge: an arrow up through the ring and its words just below,
  // on a patch of plain sheet so the guide line does not cross them.
  const QString towards = QStringLiteral("TOWARDS THE SATELLITE");
  const double letters = 9.0;
  const QPointF wordsAt(pin.x(), pin.y() - outer + 34);
  const double wordsWidth = glyphTextWidth(towards, letters);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::paper);
  painter.drawRect(
      QRectF(wordsAt.x() - wordsWidth / 2 - 4, wordsAt.y() - letters / 2 - 4, wordsWidth + 8, letters + 8));
  drawGlyphText(painter, towards, wordsAt, letters, roundPen(colour::accent, 1.5));
  const QPointF tip(pin.x(), pin.y() - outer - 8);
  painter.setPen(roundPen(colour::accent, 3.0));
  painter.drawLine(QPointF(pin.x(), wordsAt.y() - letters / 2 - 5), tip + QPointF(0, 8));
  drawArrowHead(painter, tip, -std::numbers::pi / 2, 13, colour::accent);

  // The pin seen from above, and the small shadow-free disc at its foot.
  painter.setPen(QPen(colour::inkSoft, 1.0));
  painter.setBrush(colour::paper);
  painter.drawEllipse(pin, 8, 8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::ink);
  painter.drawEllipse(pin, 3.5, 3.5);
  return image;
}

} // namespace artwork
