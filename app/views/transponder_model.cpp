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
  if (role == Qt::TextAlignmentRole) {
    const bool text = index.column() == PolarizationColumn || index.column() == FecColumn;
    return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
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
  rows_[static_cast<size_t>(index.row())].frequencyMhz = v;
  emit dataChanged(index, index);
  return true;
}

void TransponderModel::setRows(std::vector<Transponder> rows) {
  beginResetModel();
  rows_ = std::move(rows);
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
  for (size_t i = 0; i < from.size(); ++i) {
    to[from[i]] = static_cast<int>(i);
    sorted.push_back(std::move(rows_[from[i]]));
  }
  rows_ = std::move(sorted);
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
  emit dataChanged(index(r, LevelColumn), index(r, QualityColumn));
}

} // namespace korvane
