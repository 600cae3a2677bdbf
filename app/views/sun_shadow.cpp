#include "app/views/sun_shadow.h"

#include "app/views/align_dish_panel.h"
#include "app/views/dish_pictures.h"
#include "app/views/picture_files.h"

#include <QCoreApplication>
#include <QPainter>

namespace korvane {

QImage drawSunShadow(const std::string &programFolder, long double difference, const QString &legend) {
  QImage image = loadPicture(programFolder, "blank.bmp", QSize(409, 409));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const Point end = compassEndpoint(difference, kSunShadowCentre, kSunShadowLengthFactor);
  p.setPen(QPen(inactiveCaptionColour().darker(130), 3));
  p.drawLine(QPoint(kSunShadowCentre.x, kSunShadowCentre.y), QPoint(end.x, end.y));
  p.drawLine(QPoint(10, 10), QPoint(30, 10));
  p.setPen(Qt::black);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  p.drawText(QRect(30, 4, image.width() - 34, 16), Qt::AlignLeft | Qt::AlignVCenter, legend);
  return image;
}

QString sunShadowLegend(const SatelliteEntry &row, const QString &localTimeText) {
  return " " + QCoreApplication::translate("korvane::SunShadow", "Sun shadow at %1 for %2 %3")
                   .arg(localTimeText, QString::fromStdString(row.name), QString::fromStdString(positionLabel(row)));
}

} // namespace korvane
