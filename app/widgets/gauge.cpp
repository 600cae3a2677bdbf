#include "app/widgets/gauge.h"

#include <QPainter>

namespace korvane {

Gauge::Gauge(const char *objectName, const QColor &barColour, QWidget *parent)
    : QProgressBar(parent), colours_{barColour, QColor(Qt::white), QColor(Qt::gray)} {
  setObjectName(objectName);
  setRange(0, 100);
  setValue(1);
  setTextVisible(true);
  setFormat("%p%");
  setAlignment(Qt::AlignCenter);
}

void Gauge::setStale(bool stale) {
  if (stale == stale_)
    return;
  stale_ = stale;
  setFormat(stale ? QStringLiteral("--") : QStringLiteral("%p%"));
  update();
}

void Gauge::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (stale_) {
    const BarColours grey{QColor(Qt::lightGray), QColor(235, 235, 235), QColor(Qt::gray)};
    paintBar(painter, rect().adjusted(0, 0, -1, -1), 0, grey, text());
    return;
  }
  const int span = maximum() - minimum();
  const int percent = span > 0 ? (value() - minimum()) * 100 / span : 0;
  paintBar(painter, rect().adjusted(0, 0, -1, -1), percent, colours_, text());
}

} // namespace korvane
