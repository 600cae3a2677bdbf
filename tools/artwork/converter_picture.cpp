// The converter seen from the front, 153 x 201: the round mouth of the feed
// horn, the body with its cable connector behind it and the fixed arm below.
// The body is turned clockwise (as seen from the front) on the picture of a
// positive rotation and counter-clockwise on the one of a negative rotation; a
// curved arrow over the horn shows the sense. The program writes the rotation
// in the bottom strip (at x 25 or x 100), which is left plain.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace artwork {

namespace {

constexpr double degToRad = std::numbers::pi / 180.0;
constexpr double turnDeg = 24.0; // how far the drawn body is turned

void drawArm(QPainter &painter, const QPointF &centre) {
  const QRectF arm(centre.x() - 6, centre.y() + 20, 12, 176 - centre.y() - 20);
  QLinearGradient shade(arm.topLeft(), arm.topRight());
  shade.setColorAt(0, colour::metal);
  shade.setColorAt(0.4, colour::metalLight);
  shade.setColorAt(1, colour::metalDark);
  painter.setPen(QPen(colour::ink, 1.0));
  painter.setBrush(shade);
  painter.drawRect(arm);
  // Foot where the arm leaves the picture towards the dish.
  painter.setBrush(colour::metalDark);
  painter.drawRoundedRect(QRectF(centre.x() - 11, 170, 22, 7), 1.5, 1.5);
}

// Body and connector in the body's own frame: the axis runs down from the
// horn's centre.
void drawBody(QPainter &painter, const QPointF &centre, double turn) {
  painter.save();
  painter.translate(centre);
  painter.rotate(turn);

  QLinearGradient shade(QPointF(-18, 0), QPointF(18, 0));
  shade.setColorAt(0, colour::metal);
  shade.setColorAt(0.35, colour::metalLight);
  shade.setColorAt(1, colour::metalDark);
  painter.setPen(QPen(colour::ink, 1.2));
  painter.setBrush(shade);
  painter.drawRoundedRect(QRectF(-18, -12, 36, 76), 6, 6);

  // Hexagon nut and threaded sleeve of the cable connector.
  painter.setBrush(colour::metalDark);
  painter.drawRect(QRectF(-8, 64, 16, 8));
  painter.setBrush(colour::metal);
  painter.drawRect(QRectF(-5.5, 72, 11, 10));
  painter.setPen(QPen(colour::metalDark, 0.8));
  for (double y = 74.5; y < 82; y += 2.5)
    painter.drawLine(QPointF(-5.5, y), QPointF(5.5, y));
  painter.restore();
}

void drawHorn(QPainter &painter, const QPointF &centre) {
  QRadialGradient rim(centre - QPointF(8, 8), 44);
  rim.setColorAt(0, colour::metalLight);
  rim.setColorAt(1, colour::metal);
  painter.setPen(QPen(colour::ink, 1.4));
  painter.setBrush(rim);
  painter.drawEllipse(centre, 36, 36);
  // Grooves of the horn's rings.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour::metalDark, 1.6));
  painter.drawEllipse(centre, 31, 31);
  painter.drawEllipse(centre, 26.5, 26.5);
  QRadialGradient mouth(centre, 22);
  mouth.setColorAt(0, colour::hole.darker(130));
  mouth.setColorAt(1, colour::hole);
  painter.setPen(QPen(colour::ink, 1.2));
  painter.setBrush(mouth);
  painter.drawEllipse(centre, 22, 22);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour::hole.lighter(140), 1.0));
  painter.drawEllipse(centre, 12, 12);
}

// Curved arrow over the horn; clockwise on screen when `clockwise`.
void drawSenseArrow(QPainter &painter, const QPointF &centre, bool clockwise) {
  const double radius = 48;
  const double halfSpan = 48; // degrees either side of straight up
  const double up = -90;      // screen angle of straight up
  const double start = clockwise ? up - halfSpan : up + halfSpan;
  const double end = clockwise ? up + halfSpan : up - halfSpan;
  const double headLength = 11;
  // Stop the shaft under the head so its round end does not show at the tip.
  const double shaftEnd = end + (clockwise ? -1 : 1) * (headLength * 0.6 / radius) / degToRad;
  QPainterPath shaft;
  auto at = [&](double angleDeg) {
    return centre + radius * QPointF(std::cos(angleDeg * degToRad), std::sin(angleDeg * degToRad));
  };
  shaft.moveTo(at(start));
  const double steps = 32;
  for (int i = 1; i <= steps; ++i)
    shaft.lineTo(at(start + (shaftEnd - start) * i / steps));
  painter.setPen(roundPen(colour::accent, 2.6));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shaft);
  // The head points along the tangent of the circle at its tip.
  const double tangent = (end + (clockwise ? 90 : -90)) * degToRad;
  drawArrowHead(painter, at(end), tangent, headLength, colour::accent);
}

// Dashed line straight up from the horn: the arm below is the other half of
// the upright the body is turned from.
void drawUpright(QPainter &painter, const QPointF &centre) {
  painter.setPen(QPen(colour::inkSoft, 1.0, Qt::DashLine));
  painter.drawLine(centre - QPointF(0, 38), centre - QPointF(0, 62));
}

} // namespace

QImage converterPicture(bool positive) {
  QImage image = newPicture(153, 201, colour::paper);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(76.5, 80.5);
  const double turn = positive ? turnDeg : -turnDeg; // Qt turns clockwise for positive angles
  drawUpright(painter, centre);
  drawArm(painter, centre);
  drawBody(painter, centre, turn);
  drawHorn(painter, centre);
  drawSenseArrow(painter, centre, positive);
  return image;
}

} // namespace artwork
