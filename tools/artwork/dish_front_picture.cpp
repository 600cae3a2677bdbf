// The front of the dish, 600 x 400, one pixel per millimetre around the
// converter, as seen standing in front of the dish facing it (left and right
// are swapped against the installer's view from behind it, which the words in
// the top-left corner say). The main converter sits at pixel (300, 230), where
// the program draws the converter (a circle and a cross) at the end of the
// arm, and the satellites' names; the face is light so that black drawing and
// text read on it. Faint lines through the holder, with a mark every 50 mm,
// help to read how far a second converter sits from the first.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace artwork {

QImage dishFrontPicture() {
  QImage image = newPicture(600, 400, colour::paper);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  const QPointF converter(300.5, 230.5); // middle of pixel (300, 230)
  const QPointF middle(300.5, 200.5);
  const double radiusX = 196;
  const double radiusY = 188;

  // Shadow, rim and face.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 22));
  painter.drawEllipse(middle + QPointF(3, 4), radiusX, radiusY);
  painter.setBrush(colour::metalDark);
  painter.drawEllipse(middle, radiusX, radiusY);
  QRadialGradient face(middle - QPointF(50, 60), radiusX * 1.3);
  face.setColorAt(0, QColor(240, 242, 245));
  face.setColorAt(1, QColor(214, 219, 226));
  painter.setBrush(face);
  painter.drawEllipse(middle, radiusX - 7, radiusY - 7);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour::metal, 1.2));
  painter.drawEllipse(middle, radiusX - 3.5, radiusY - 3.5);
  painter.setPen(QPen(colour::ink, 1.0));
  painter.drawEllipse(middle, radiusX, radiusY);

  // Guide lines through the converter with a mark every 50 mm.
  const QColor guide(184, 192, 204);
  painter.setPen(QPen(guide, 1.0, Qt::DashLine));
  painter.drawLine(QPointF(middle.x() - radiusX + 10, converter.y()),
                   QPointF(middle.x() + radiusX - 10, converter.y()));
  painter.drawLine(QPointF(converter.x(), middle.y() - radiusY + 10), QPointF(converter.x(), converter.y() + 40));
  painter.setPen(QPen(guide, 1.0));
  for (int step = -3; step <= 3; ++step) {
    if (step == 0)
      continue;
    const double x = converter.x() + 50 * step;
    const double y = converter.y() + 50 * step;
    painter.drawLine(QPointF(x, converter.y() - 4), QPointF(x, converter.y() + 4));
    if (y > middle.y() - radiusY + 10 && y < converter.y())
      painter.drawLine(QPointF(converter.x() - 4, y), QPointF(converter.x() + 4, y));
  }

  // Arm from below the lower rim up into the converter, whose circle the
  // program draws over the arm's end.
  const double armTop = converter.y() + 8;
  const QRectF arm(converter.x() - 8, armTop, 16, middle.y() + radiusY + 8 - armTop);
  QLinearGradient shade(arm.topLeft(), arm.topRight());
  shade.setColorAt(0, colour::metal);
  shade.setColorAt(0.4, colour::metalLight);
  shade.setColorAt(1, colour::metalDark);
  painter.setPen(QPen(colour::ink, 1.0));
  painter.setBrush(shade);
  painter.drawRect(arm);

  const QPen words = roundPen(colour::inkSoft, 1.3);
  drawGlyphText(painter, QStringLiteral("DISH SEEN"), QPointF(56, 16), 9.0, words);
  drawGlyphText(painter, QStringLiteral("FROM THE FRONT"), QPointF(56, 31), 9.0, words);
  return image;
}

} // namespace artwork
