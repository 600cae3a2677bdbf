// The converter as the installer sees it, from behind the dish facing the
// satellite, 153 x 201: the round mouth of the feed horn looking back at the
// dish, the body with its cable connector and the fixed arm below. The body
// is turned counter-clockwise on the picture of a positive rotation and
// clockwise on the one of a negative rotation, as the turn is made seen from
// there; a curved arrow over the horn shows the sense and the words at the top
// say the viewpoint. The program writes the rotation in the bottom strip (at
// x 25 or x 100), which is left plain. The help's picture of the turning sense
// shows the two side by side.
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
  painter.drawLine(centre - QPointF(0, 38), centre - QPointF(0, 54));
}

// The whole converter picture on a 153 x 201 area from the painter's origin.
void drawConverter(QPainter &painter, bool positive) {
  const QPointF centre(76.5, 82.5);
  // Qt turns clockwise on the screen for positive angles; a positive rotation
  // is a counter-clockwise turn.
  const double turn = positive ? -turnDeg : turnDeg;
  drawUpright(painter, centre);
  drawArm(painter, centre);
  drawBody(painter, centre, turn);
  drawHorn(painter, centre);
  drawSenseArrow(painter, centre, !positive);
  const QPen words = roundPen(colour::ink, 1.1);
  drawGlyphText(painter, QStringLiteral("SEEN FROM BEHIND"), QPointF(76.5, 8.5), 7.0, words);
  drawGlyphText(painter, QStringLiteral("THE DISH"), QPointF(76.5, 19.5), 7.0, words);
}

} // namespace

QImage converterPicture(bool positive) {
  QImage image = newPicture(153, 201, colour::paper);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawConverter(painter, positive);
  return image;
}

QImage skewSensePicture() {
  constexpr double margin = 12;
  QImage image = newPicture(static_cast<int>(2 * 153 + 3 * margin), 201 + 12, colour::paper);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const struct {
    bool positive;
    const char *words;
  } sides[] = {{true, "+ POSITIVE"}, {false, "- NEGATIVE"}};
  double x = margin;
  for (const auto &side : sides) {
    painter.save();
    painter.translate(x, 4);
    drawConverter(painter, side.positive);
    drawGlyphText(painter, QString::fromLatin1(side.words), QPointF(76.5, 194), 8.0, roundPen(colour::accent, 1.4));
    painter.restore();
    x += 153 + margin;
  }
  return image;
}

} // namespace artwork
