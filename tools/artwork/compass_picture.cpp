// The compass of the dish panel, 201 x 201. It shows the sky as seen by
// someone facing south: north at the bottom, east on the left, south at the
// top, west on the right. The program draws the satellite line (red), the sun
// lines (yellow) from the centre pixel (100, 100) and an arc on the circle
// touching the picture's edges, so the sky is a mid blue-grey that both red and
// yellow stand out on, and the ring at the edge is dark so that a light arc
// shows on it.
#include "artwork.h"

#include <QPainter>
#include <QRadialGradient>

namespace artwork {

QImage compassPicture() {
  QImage image = newPicture(201, 201, colour::paper);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  const QPointF centre(100.5, 100.5); // middle of pixel (100, 100)
  const double outer = 100.5;         // the ring reaches the picture's edges
  const double inner = 86.0;          // edge of the sky disc

  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::bezel);
  painter.drawEllipse(centre, outer, outer);

  QRadialGradient skyShade(centre, inner);
  skyShade.setColorAt(0, colour::sky.lighter(108));
  skyShade.setColorAt(1, colour::sky.darker(104));
  painter.setBrush(skyShade);
  painter.drawEllipse(centre, inner, inner);

  // Guide rings and the north-south / east-west cross.
  QPen guide(colour::skyLine, 1.0, Qt::DashLine);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(guide);
  painter.drawEllipse(centre, inner / 3, inner / 3);
  painter.drawEllipse(centre, inner * 2 / 3, inner * 2 / 3);
  painter.setPen(QPen(colour::skyLine, 1.0));
  for (int azimuth = 0; azimuth < 180; azimuth += 90)
    painter.drawLine(azimuthPoint(centre, inner, azimuth), azimuthPoint(centre, inner, azimuth + 180));

  // Ticks on the ring: every 10 degrees, longer every 30; the cardinal
  // points carry their letters instead.
  drawAzimuthTicks(painter, centre, outer - 1.5, 4.0, 7.5, QPen(colour::onBezel, 1.0), QPen(colour::onBezel, 1.8),
                   true);
  drawAzimuthTicks(painter, centre, inner, 0.0, 5.0, QPen(colour::ink, 1.0), QPen(colour::ink, 1.4), false);

  const QPen letterPen = roundPen(colour::onBezel, 1.8);
  const struct {
    const char *letter;
    double azimuth;
  } cardinals[] = {{"N", 0}, {"E", 90}, {"S", 180}, {"W", 270}};
  for (const auto &cardinal : cardinals)
    drawGlyphText(painter, cardinal.letter, azimuthPoint(centre, 93.0, cardinal.azimuth), 9.0, letterPen);

  // Degree numbers just inside the letters, on a patch of sky over the cross.
  const QPen numberPen = roundPen(colour::ink, 1.1);
  const struct {
    const char *text;
    double azimuth;
    double width;
  } degrees[] = {{"0", 0, 5}, {"90", 90, 10}, {"180", 180, 13}, {"270", 270, 13}};
  for (const auto &degree : degrees) {
    const bool across = degree.azimuth == 90 || degree.azimuth == 270; // number lies along the radius
    const double radius = inner - 8 - (across ? degree.width / 2 : 3);
    const QPointF at = azimuthPoint(centre, radius, degree.azimuth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::sky);
    painter.drawRect(QRectF(at.x() - degree.width / 2 - 1, at.y() - 4.5, degree.width + 2, 9));
    drawGlyphText(painter, degree.text, at, 6.0, numberPen);
  }

  // Centre: where every direction starts.
  painter.setPen(QPen(colour::ink, 1.2));
  painter.setBrush(colour::onBezel);
  painter.drawEllipse(centre, 3.5, 3.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::ink);
  painter.drawEllipse(centre, 1.3, 1.3);
  return image;
}

} // namespace artwork
