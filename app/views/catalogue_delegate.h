#pragma once
// Draws the satellite list's cells in the colours and fonts of the
// catalogue's cell style. The selected row is highlighted in its name column
// only, so the row's other cells keep their colours.

#include <QStyledItemDelegate>

namespace korvane {

class CatalogueModel;

class CatalogueDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit CatalogueDelegate(const CatalogueModel &model, QObject *parent = nullptr);

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
  const CatalogueModel &model_;
};

} // namespace korvane
