#include "app/views/progress_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace korvane {

ProgressDelegate::ProgressDelegate(ProgressColours colours, QObject *parent)
    : QStyledItemDelegate(parent), colours_(colours) {}

QColor ProgressDelegate::barColour(int value) const { return value < colours_.lowBound ? colours_.low : colours_.high; }

void ProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  // The cell's background and selection as any other cell, then the bar.
  QStyleOptionViewItem base = option;
  initStyleOption(&base, index);
  base.text.clear();
  QStyle *style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);

  const int value = index.data().toInt();
  const int shown = std::clamp(value, 0, 100);
  const QRect frame = option.rect.adjusted(2, 2, -3, -3);
  painter->save();
  painter->setPen(colours_.border);
  painter->setBrush(Qt::white);
  painter->drawRect(frame);
  if (shown > 0) {
    QRect bar = frame.adjusted(1, 1, 0, 0);
    bar.setWidth(bar.width() * shown / 100);
    painter->fillRect(bar, barColour(value));
  }
  painter->setPen(shown >= 50 ? Qt::white : Qt::black);
  painter->drawText(frame, Qt::AlignCenter, QString::number(value));
  painter->restore();
}

} // namespace korvane
