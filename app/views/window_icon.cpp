#include "app/views/window_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace korvane {

QImage dishIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn in a 64 x 64 space: the reflector on its mount, facing up to the
  // right where the satellite is, the converter held in front of it.
  p.scale(size / 64.0, size / 64.0);
  const QColor outline(40, 52, 64);

  // The mount: a pole behind the reflector on a foot.
  p.setPen(QPen(outline, 2.0));
  p.setBrush(QColor(110, 120, 130));
  p.drawRect(QRectF(19, 34, 7, 21));
  p.drawRoundedRect(QRectF(8, 54, 30, 6), 2, 2);

  // The reflector: an oval seen from the side, its back rim below.
  p.save();
  p.translate(27, 31);
  p.rotate(45);
  QLinearGradient face(QPointF(0, -12), QPointF(0, 10));
  face.setColorAt(0, QColor(250, 252, 255));
  face.setColorAt(1, QColor(160, 176, 192));
  p.setPen(QPen(outline, 2.5));
  p.setBrush(face);
  p.drawEllipse(QRectF(-25, -11, 50, 22));
  p.setPen(QPen(outline, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(-25, -7, 50, 22), 180 * 16, 180 * 16);
  p.restore();

  // The arm from the reflector's lower edge to the converter.
  p.setPen(QPen(outline, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(40, 43), QPointF(44, 19));
  p.save();
  p.translate(44, 17);
  p.rotate(45);
  p.setPen(QPen(outline, 1.5));
  p.setBrush(QColor(230, 120, 40));
  p.drawRoundedRect(QRectF(-6, -4, 12, 8), 2, 2);
  p.restore();

  // The signal coming in from the satellite.
  p.setPen(QPen(QColor(30, 110, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(48, -8, 24, 24), 180 * 16, 90 * 16);
  p.drawArc(QRectF(54, -2, 12, 12), 180 * 16, 90 * 16);
  p.end();
  return image;
}

QIcon dishIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(dishIconImage(size)));
  return icon;
}

} // namespace korvane
