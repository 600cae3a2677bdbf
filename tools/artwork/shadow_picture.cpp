// Background of the sun-shadow diagram, 409 x 409: a light sheet seen from
// above with an upright pin standing at pixel (200, 200), rings around it and
// the compass directions laid out like the compass (north down, east left,
// south up, west right). The program draws the shadow from the pin outwards
// (up to 172 pixels long) and a legend line with its text in the top-left
// strip, which is left plain.
#include "artwork.h"

#include <QPainter>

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

  const struct {
    const char *letter;
    double azimuth;
  } cardinals[] = {{"N", 0}, {"E", 90}, {"S", 180}, {"W", 270}};
  for (const auto &cardinal : cardinals)
    drawGlyphText(painter, cardinal.letter, azimuthPoint(pin, outer - 24, cardinal.azimuth), 13.0,
                  roundPen(colour::ink, 1.8));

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
