#include "app/views/picture_files.h"

#include <QPainter>

namespace korvane {

QImage loadPicture(const std::string &folder, const char *file, QSize size) {
  QImage image(QString::fromStdString(folder) + QString::fromLatin1(file));
  if (!image.isNull())
    return image.convertToFormat(QImage::Format_RGB32);
  return plainSheet(size, QString::fromLatin1(file));
}

QImage plainSheet(QSize size, const QString &text) {
  QImage blank(size, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QPainter p(&blank);
  p.setPen(QColor(160, 160, 160));
  p.drawRect(blank.rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(96, 96, 96));
  p.drawText(blank.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
  return blank;
}

} // namespace korvane
