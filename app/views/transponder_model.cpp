#include "app/views/transponder_model.h"

#include <algorithm>
#include <numeric>

namespace korvane {

TransponderModel::TransponderModel(QObject *parent) : QAbstractTableModel(parent) {}

int TransponderModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TransponderModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TransponderModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const Transponder &row = rows_[static_cast<size_t>(index.row())];
  const RowMark *marked = rowMark(static_cast<size_t>(index.row()));
  const bool reading = index.column() == LevelColumn || index.column() == QualityColumn;
  if (role == Qt::TextAlignmentRole) {
    const bool text = index.column() == PolarizationColumn || index.column() >= FecColumn;
    // A marked row's "--" stands where the bar would.
    return QVariant::fromValue(Qt::AlignVCenter | (marked != nullptr && reading ? Qt::AlignHCenter
                                                   : text                       ? Qt::AlignLeft
                                                                                : Qt::AlignRight));
  }
  // The reason, on hovering any cell of a marked row and for a screen
  // reader walking its cells.
  if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
    return marked != nullptr ? QVariant(marked->reason) : QVariant();
  if (role == Qt::AccessibleTextRole && marked != nullptr && reading)
    return tr("no reading");
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
  if (marked != nullptr && reading && role == Qt::DisplayRole)
    return QStringLiteral("--");
  switch (index.column()) {
  case NoColumn:
    return index.row() + 1;
  case FreqColumn:
    return row.frequencyMhz;
  case SymbolColumn:
    return row.symbolRateKsps;
  case PolarizationColumn:
    return QString::fromUtf8(polarizationLetter(row.polarization));
  case LevelColumn:
    return row.level;
  case QualityColumn:
    return row.quality;
  case FecColumn: // "5/6", "2/3 S2"
    return QString::fromStdString(fecDisplayText(row));
  case ResultColumn:
    if (marked == nullptr)
      return QString();
    return marked->mark == ScanMark::Refused ? tr("refused") : tr("skipped");
  default:
    return {};
  }
}

QVariant TransponderModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
  case NoColumn:
    return tr("No");
  case FreqColumn:
    return tr("Freq");
  case SymbolColumn:
    return tr("Symbol");
  case PolarizationColumn:
    return tr("Polarization");
  case LevelColumn:
    return tr("Level");
  case QualityColumn:
    return tr("Quality");
  case FecColumn:
    return tr("FEC");
  case ResultColumn:
    return tr("Result");
  default:
    return {};
  }
}

Qt::ItemFlags TransponderModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == FreqColumn)
    f |= Qt::ItemIsEditable; // the frequency may be corrected by hand
  return f;
}

bool TransponderModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() != FreqColumn || index.row() >= rowCount())
    return false;
  bool ok = false;
  const int v = value.toInt(&ok);
  if (!ok)
    return false; // the cell keeps its number
  const size_t row = static_cast<size_t>(index.row());
  rows_[row].frequencyMhz = v;
  emit dataChanged(index, index);
  // What the scan made of the old frequency no longer holds.
  if (rowMark(row) != nullptr) {
    marks_[row] = {};
    markChanged(row);
  }
  return true;
}

void TransponderModel::setRows(std::vector<Transponder> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  marks_.clear();
  ++generation_;
  sortColumn_ = -1;
  endResetModel();
}

void TransponderModel::sort(int column, Qt::SortOrder order) {
  if (!sortable(column))
    return;
  auto key = [column](const Transponder &t) { return column == FreqColumn ? t.frequencyMhz : t.symbolRateKsps; };
  std::vector<size_t> from(rows_.size()); // new place -> old place
  std::iota(from.begin(), from.end(), size_t{0});
  std::stable_sort(from.begin(), from.end(), [&](size_t a, size_t b) {
    return order == Qt::AscendingOrder ? key(rows_[a]) < key(rows_[b]) : key(rows_[a]) > key(rows_[b]);
  });

  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> to(rows_.size()); // old place -> new place
  std::vector<Transponder> sorted;
  sorted.reserve(rows_.size());
  std::vector<RowMark> sortedMarks(marks_.size());
  for (size_t i = 0; i < from.size(); ++i) {
    to[from[i]] = static_cast<int>(i);
    sorted.push_back(std::move(rows_[from[i]]));
    if (!marks_.empty())
      sortedMarks[i] = std::move(marks_[from[i]]);
  }
  rows_ = std::move(sorted);
  marks_ = std::move(sortedMarks);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex &index : before)
    after.append(index.isValid() ? this->index(to[static_cast<size_t>(index.row())], index.column()) : index);
  changePersistentIndexList(before, after);
  ++generation_;
  sortColumn_ = column;
  sortOrder_ = order;
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TransponderModel::setStatus(size_t row, uint8_t level, uint8_t quality) {
  if (row >= rows_.size())
    return;
  readStatusIntoRow(rows_[row], level, quality);
  const int r = static_cast<int>(row);
  if (rowMark(row) != nullptr) {
    marks_[row] = {};
    emit dataChanged(index(r, ResultColumn), index(r, ResultColumn));
  }
  emit dataChanged(index(r, LevelColumn), index(r, QualityColumn));
}

const TransponderModel::RowMark *TransponderModel::rowMark(size_t row) const {
  return row < marks_.size() && marks_[row].mark != ScanMark::None ? &marks_[row] : nullptr;
}

void TransponderModel::markChanged(size_t row) {
  const int r = static_cast<int>(row);
  emit dataChanged(index(r, 0), index(r, kColumnCount - 1));
}

void TransponderModel::setMark(size_t row, ScanMark mark, const QString &reason) {
  if (row >= rows_.size())
    return;
  marks_.resize(rows_.size());
  marks_[row] = {mark, mark == ScanMark::None ? QString() : reason};
  // A reading of an earlier scan is not this row's any more: the report
  // would print it as measured.
  if (mark != ScanMark::None)
    rows_[row].level = rows_[row].quality = 0;
  markChanged(row);
}

void TransponderModel::clearMarks() {
  if (marks_.empty())
    return;
  marks_.clear();
  if (!rows_.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

TransponderModel::ScanMark TransponderModel::mark(size_t row) const {
  const RowMark *marked = rowMark(row);
  return marked != nullptr ? marked->mark : ScanMark::None;
}

QString TransponderModel::markReason(size_t row) const {
  const RowMark *marked = rowMark(row);
  return marked != nullptr ? marked->reason : QString();
}

} // namespace korvane
