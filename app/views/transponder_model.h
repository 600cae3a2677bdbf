#pragma once
// The transponder grid's rows as a table: No, Freq, Symbol, Polarization,
// Level, Quality, FEC, Result. Level and Quality are drawn as bars by the
// grid's progress delegate; the model gives their numbers. A row the last
// scan did not measure carries a mark: "--" in Level and Quality, a word in
// Result, and the reason in every cell's tooltip and accessible description.

#include "tuner/transponder.h"

#include <QAbstractTableModel>

#include <vector>

namespace korvane {

class TransponderModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column {
    NoColumn,
    FreqColumn,
    SymbolColumn,
    PolarizationColumn,
    LevelColumn,
    QualityColumn,
    FecColumn,
    ResultColumn
  };
  static constexpr int kColumnCount = 8;

  // What the last scan made of a row it did not measure.
  enum class ScanMark { None, Refused, Skipped };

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
  // The measured status bytes of one row (a row that is gone is skipped);
  // a measured row loses its mark.
  void setStatus(size_t row, uint8_t level, uint8_t quality);

  // Marks a row the scan did not measure, with the reason in words (a row
  // that is gone is skipped); its level and quality go back to 0, unmeasured.
  // The marks follow their rows through a sort and go with the rows; a
  // frequency corrected by hand takes its row's mark away.
  void setMark(size_t row, ScanMark mark, const QString &reason);
  void clearMarks();
  ScanMark mark(size_t row) const;
  QString markReason(size_t row) const;

private:
  struct RowMark {
    ScanMark mark = ScanMark::None;
    QString reason;
  };
  const RowMark *rowMark(size_t row) const;
  // Tells the views that row `row`'s mark changed: the whole row at once,
  // never Level and Quality alone (the tab takes that change for a reading).
  void markChanged(size_t row);

  std::vector<Transponder> rows_;
  std::vector<RowMark> marks_; // empty, or one per row
  unsigned generation_ = 0;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace korvane
