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

  const std::vector<TTransponder> &rows() const { return rows_; }
  // Replaces every row; the generation counts the replacements, so a scan
  // over a copy of the rows can tell that its rows are gone.
  void setRows(std::vector<TTransponder> rows);
  unsigned generation() const { return generation_; }
  // The measured status bytes of one row (a row that is gone is skipped).
  void setStatus(size_t row, uint8_t level, uint8_t quality);

private:
  std::vector<TTransponder> rows_;
  unsigned generation_ = 0;
};

} // namespace korvane
