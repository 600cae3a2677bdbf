#pragma once
// The transponder grid's rows as a table: No, Freq, Symbol, Polarization,
// Level, Quality, FEC. Level and Quality are drawn as bars by the grid's
// progress delegate; the model gives their numbers.

#include "tuner/transponder.h"

#include <QAbstractTableModel>

#include <vector>

namespace korvane {

class TransponderModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { NoColumn, FreqColumn, SymbolColumn, PolarizationColumn, LevelColumn, QualityColumn, FecColumn };
  static constexpr int kColumnCount = 7;

  explicit TransponderModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

  const std::vector<Transponder> &rows() const { return rows_; }
  // Replaces every row, in the order given; the generation counts the
  // replacements and sorts, so a scan or a reading over the rows' places can
  // tell that its rows are gone or have moved.
  void setRows(std::vector<Transponder> rows);
  unsigned generation() const { return generation_; }

  // Freq and Symbol sort by their numbers; rows of equal number keep their
  // order. Other columns do not sort.
  static bool sortable(int column) { return column == FreqColumn || column == SymbolColumn; }
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // The column of the last sort, -1 while the rows are in the order given.
  int sortColumn() const { return sortColumn_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }
  // The measured status bytes of one row (a row that is gone is skipped).
  void setStatus(size_t row, uint8_t level, uint8_t quality);

private:
  std::vector<Transponder> rows_;
  unsigned generation_ = 0;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace korvane
