#include "app/views/catalogue_delegate.h"

#include "app/views/catalogue_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvane {
namespace {

QColor toColor(const Rgb &c) { return QColor(c.r, c.g, c.b); }

} // namespace

CatalogueDelegate::CatalogueDelegate(const CatalogueModel &model, QObject *parent)
    : QStyledItemDelegate(parent), model_(model) {}

void CatalogueDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  // The table has already laid the selection colour under every cell of the
  // selected row; outside the name column the list's own ground goes back.
  if (index.column() != 0 && (option.state & QStyle::State_Selected))
    painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
  QStyledItemDelegate::paint(painter, option, index);
}

void CatalogueDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const CellStyle style = model_.cellStyle(index);
  if (style.text)
    option->palette.setColor(QPalette::Text, toColor(*style.text));
  if (style.background)
    option->backgroundBrush = QBrush(toColor(*style.background));
  if (style.font == CellFont::BoldTahoma) {
    option->font.setFamily("Tahoma");
    option->font.setBold(true);
    option->fontMetrics = QFontMetrics(option->font);
  }
  // The selection and the focus frame show in the name column alone.
  if (index.column() != 0)
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
}

} // namespace korvane
