#include "artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace artwork {

QImage newPicture(int width, int height, const QColor &fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

QPen roundPen(const QColor &colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QPointF azimuthPoint(const QPointF &centre, double radius, double azimuthDeg) {
  const double angle = (azimuthDeg + 90.0) * std::numbers::pi / 180.0;
  return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

namespace {

// A glyph drawn in a box one unit high (y downwards) and `width` units wide.
struct Glyph {
  double width;
  QPainterPath path;
};

QPainterPath polyline(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF &point : points) {
    if (first)
      path.moveTo(point);
    else
      path.lineTo(point);
    first = false;
  }
  return path;
}

// The round left-hand bowl shared by C, G and O-like letters: from the top
// right round the left side to the bottom right, in a box `width` wide.
void addOpenBowl(QPainterPath &path, double width) {
  path.moveTo(width, 0.16);
  path.cubicTo(width * 0.9, 0.05, width * 0.72, 0, width * 0.54, 0);
  path.cubicTo(width * 0.2, 0, 0, 0.22, 0, 0.5);
  path.cubicTo(0, 0.78, width * 0.2, 1, width * 0.54, 1);
  path.cubicTo(width * 0.72, 1, width * 0.9, 0.95, width, 0.84);
}

// Upper bowl of B, P and R: from the stem's top out and back to the stem at
// `bottom`, reaching `width`.
void addUpperBowl(QPainterPath &path, double width, double bottom) {
  path.moveTo(0, 0);
  path.lineTo(width * 0.58, 0);
  path.cubicTo(width * 0.88, 0, width, bottom * 0.22, width, bottom * 0.5);
  path.cubicTo(width, bottom * 0.78, width * 0.88, bottom, width * 0.58, bottom);
  path.lineTo(0, bottom);
}

Glyph glyphFor(QChar letter) {
  QPainterPath path;
  switch (letter.unicode()) {
  case 'A':
    path = polyline({{0, 1}, {0.3, 0}, {0.6, 1}});
    path.moveTo(0.11, 0.64);
    path.lineTo(0.49, 0.64);
    return {0.6, path};
  case 'B':
    path = polyline({{0, 0}, {0, 1}, {0.32, 1}});
    addUpperBowl(path, 0.5, 0.48);
    path.moveTo(0.3, 0.48);
    path.cubicTo(0.46, 0.48, 0.56, 0.6, 0.56, 0.74);
    path.cubicTo(0.56, 0.9, 0.46, 1, 0.32, 1);
    return {0.56, path};
  case 'C':
    addOpenBowl(path, 0.56);
    return {0.56, path};
  case 'D':
    path = polyline({{0, 0}, {0, 1}, {0.24, 1}});
    path.cubicTo(0.46, 1, 0.58, 0.8, 0.58, 0.5);
    path.cubicTo(0.58, 0.2, 0.46, 0, 0.24, 0);
    path.lineTo(0, 0);
    return {0.58, path};
  case 'E':
    path = polyline({{0.52, 0}, {0, 0}, {0, 1}, {0.52, 1}});
    path.moveTo(0, 0.5);
    path.lineTo(0.44, 0.5);
    return {0.52, path};
  case 'F':
    path = polyline({{0.5, 0}, {0, 0}, {0, 1}});
    path.moveTo(0, 0.5);
    path.lineTo(0.42, 0.5);
    return {0.5, path};
  case 'G':
    addOpenBowl(path, 0.58);
    path.lineTo(0.58, 0.56);
    path.lineTo(0.34, 0.56);
    return {0.58, path};
  case 'H':
    path = polyline({{0, 0}, {0, 1}});
    path.moveTo(0.56, 0);
    path.lineTo(0.56, 1);
    path.moveTo(0, 0.5);
    path.lineTo(0.56, 0.5);
    return {0.56, path};
  case 'I':
    return {0.08, polyline({{0.04, 0}, {0.04, 1}})};
  case 'J':
    path.moveTo(0.42, 0);
    path.lineTo(0.42, 0.74);
    path.cubicTo(0.42, 0.92, 0.32, 1, 0.2, 1);
    path.cubicTo(0.1, 1, 0.02, 0.94, 0, 0.8);
    return {0.42, path};
  case 'K':
    path = polyline({{0, 0}, {0, 1}});
    path.moveTo(0.54, 0);
    path.lineTo(0, 0.64);
    path.moveTo(0.18, 0.44);
    path.lineTo(0.56, 1);
    return {0.56, path};
  case 'L':
    return {0.46, polyline({{0, 0}, {0, 1}, {0.46, 1}})};
  case 'M':
    return {0.72, polyline({{0, 1}, {0, 0}, {0.36, 0.72}, {0.72, 0}, {0.72, 1}})};
  case 'N':
    return {0.62, polyline({{0, 1}, {0, 0}, {0.62, 1}, {0.62, 0}})};
  case 'O':
    path.addEllipse(QRectF(0, 0, 0.64, 1));
    return {0.64, path};
  case 'P':
    path = polyline({{0, 0}, {0, 1}});
    addUpperBowl(path, 0.52, 0.54);
    return {0.52, path};
  case 'Q':
    path.addEllipse(QRectF(0, 0, 0.64, 1));
    path.moveTo(0.38, 0.72);
    path.lineTo(0.66, 1.04);
    return {0.66, path};
  case 'R':
    path = polyline({{0, 0}, {0, 1}});
    addUpperBowl(path, 0.52, 0.54);
    path.moveTo(0.26, 0.54);
    path.lineTo(0.54, 1);
    return {0.54, path};
  case 'S':
    path.moveTo(0.53, 0.14);
    path.cubicTo(0.47, 0.04, 0.38, 0, 0.28, 0);
    path.cubicTo(0.12, 0, 0.03, 0.1, 0.03, 0.24);
    path.cubicTo(0.03, 0.4, 0.18, 0.45, 0.29, 0.49);
    path.cubicTo(0.42, 0.54, 0.56, 0.6, 0.56, 0.76);
    path.cubicTo(0.56, 0.91, 0.44, 1, 0.28, 1);
    path.cubicTo(0.15, 1, 0.05, 0.95, 0.01, 0.85);
    return {0.56, path};
  case 'T':
    path = polyline({{0, 0}, {0.56, 0}});
    path.moveTo(0.28, 0);
    path.lineTo(0.28, 1);
    return {0.56, path};
  case 'U':
    path.moveTo(0, 0);
    path.lineTo(0, 0.7);
    path.cubicTo(0, 0.9, 0.12, 1, 0.28, 1);
    path.cubicTo(0.44, 1, 0.56, 0.9, 0.56, 0.7);
    path.lineTo(0.56, 0);
    return {0.56, path};
  case 'V':
    return {0.6, polyline({{0, 0}, {0.3, 1}, {0.6, 0}})};
  case 'W':
    return {0.92, polyline({{0, 0}, {0.23, 1}, {0.46, 0.28}, {0.69, 1}, {0.92, 0}})};
  case 'X':
    path = polyline({{0, 0}, {0.56, 1}});
    path.moveTo(0.56, 0);
    path.lineTo(0, 1);
    return {0.56, path};
  case 'Y':
    path = polyline({{0, 0}, {0.29, 0.5}, {0.58, 0}});
    path.moveTo(0.29, 0.5);
    path.lineTo(0.29, 1);
    return {0.58, path};
  case 'Z':
    return {0.54, polyline({{0, 0}, {0.54, 0}, {0, 1}, {0.54, 1}})};
  case '0':
    path.addEllipse(QRectF(0, 0, 0.54, 1));
    return {0.54, path};
  case '1':
    return {0.36, polyline({{0.04, 0.22}, {0.3, 0}, {0.3, 1}})};
  case '2':
    path.moveTo(0.03, 0.24);
    path.cubicTo(0.06, 0.08, 0.16, 0, 0.28, 0);
    path.cubicTo(0.43, 0, 0.53, 0.1, 0.53, 0.26);
    path.cubicTo(0.53, 0.44, 0.38, 0.55, 0.02, 1);
    path.lineTo(0.56, 1);
    return {0.56, path};
  case '7':
    return {0.54, polyline({{0, 0}, {0.54, 0}, {0.18, 1}})};
  case '8':
    path.addEllipse(QRectF(0.04, 0, 0.46, 0.46));
    path.addEllipse(QRectF(0, 0.46, 0.54, 0.54));
    return {0.54, path};
  case '9':
    path.addEllipse(QRectF(0, 0, 0.54, 0.54));
    path.moveTo(0.54, 0.27);
    path.cubicTo(0.54, 0.74, 0.42, 1, 0.12, 1);
    return {0.54, path};
  case '+':
    path = polyline({{0, 0.55}, {0.56, 0.55}});
    path.moveTo(0.28, 0.27);
    path.lineTo(0.28, 0.83);
    return {0.56, path};
  case '-':
  case 0x2212: // minus sign
    return {0.44, polyline({{0, 0.55}, {0.44, 0.55}})};
  case ' ':
    return {0.3, path};
  default:
    return {0.5, path};
  }
}

} // namespace

constexpr double kGlyphGap = 0.2; // space between glyphs, in units of the height

double glyphTextWidth(const QString &text, double height) {
  double width = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    width += glyphFor(text[i]).width + (i > 0 ? kGlyphGap : 0);
  return width * height;
}

void drawGlyphText(QPainter &painter, const QString &text, const QPointF &centre, double height, const QPen &pen) {
  const double width = glyphTextWidth(text, height) / height;
  painter.save();
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.translate(centre - QPointF(width * height / 2, height / 2));
  painter.scale(height, height);
  QPen unitPen = pen;
  unitPen.setWidthF(pen.widthF() / height);
  painter.setPen(unitPen);
  double x = 0;
  for (QChar letter : text) {
    const Glyph glyph = glyphFor(letter);
    painter.drawPath(glyph.path.translated(x, 0));
    x += glyph.width + kGlyphGap;
  }
  painter.restore();
}

void drawArrowHead(QPainter &painter, const QPointF &tip, double angleRad, double size, const QColor &colour) {
  const double spread = 0.45; // half opening of the head, radians
  const QPointF back1 = tip - size * QPointF(std::cos(angleRad - spread), std::sin(angleRad - spread));
  const QPointF back2 = tip - size * QPointF(std::cos(angleRad + spread), std::sin(angleRad + spread));
  const QPointF notch = tip - 0.7 * size * QPointF(std::cos(angleRad), std::sin(angleRad));
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(back1);
  head.lineTo(notch);
  head.lineTo(back2);
  head.closeSubpath();
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(head);
  painter.restore();
}

void drawDimension(QPainter &painter, const QPointF &from, const QPointF &to, const QColor &colour) {
  const QPointF along = to - from;
  const double angle = std::atan2(along.y(), along.x());
  const double length = std::hypot(along.x(), along.y());
  const double head = std::min(6.0, length / 2.5);
  const QPointF unit = along / length;
  painter.save();
  painter.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(from + unit * head * 0.6, to - unit * head * 0.6);
  painter.restore();
  drawArrowHead(painter, to, angle, head, colour);
  drawArrowHead(painter, from, angle + std::numbers::pi, head, colour);
}

void drawAzimuthTicks(QPainter &painter, const QPointF &centre, double radius, double shortLength, double longLength,
                      const QPen &shortPen, const QPen &longPen, bool skipCardinal) {
  painter.save();
  for (int azimuth = 0; azimuth < 360; azimuth += 10) {
    const bool major = azimuth % 30 == 0;
    if (skipCardinal && azimuth % 90 == 0)
      continue;
    const double length = major ? longLength : shortLength;
    painter.setPen(major ? longPen : shortPen);
    painter.drawLine(azimuthPoint(centre, radius, azimuth), azimuthPoint(centre, radius - length, azimuth));
  }
  painter.restore();
}

} // namespace artwork
