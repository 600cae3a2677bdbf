#include "app/views/catalogue_model.h"

#include "app/widgets/number_edit.h"

namespace korvane {
namespace {

constexpr int kColumns = 11;
struct Column {
  const char *caption;
  int width;
};
// The degree sign stands in the captions where a degree is meant. The
// captions are translated when shown; the blank one stays blank.
const Column kColumnTable[kColumns] = {
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Name"), 150},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "E\\W"), 30},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Pos"), 30},
    {" ", 30},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Azimuth, \u00b0"), 100},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Elevation, \u00b0"), 100},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Transponders"), 0},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Transponders"), 0},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Converter rotation, \u00b0"), 150},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Transponders"), 90},
    {QT_TRANSLATE_NOOP("korvane::CatalogueModel", "Azimuth=Sun at"), 120},
};

} // namespace

CatalogueModel::CatalogueModel(SatelliteCatalogue &catalogue, QObject *parent)
    : QAbstractTableModel(parent), catalogue_(catalogue) {}

int CatalogueModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(catalogue_.displayOrder().size());
}

int CatalogueModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

int CatalogueModel::columnWidth(int column) {
  return column >= 0 && column < kColumns ? kColumnTable[column].width : 0;
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
    return {};
  if (role == Qt::DisplayRole)
    return tr(kColumnTable[section].caption);
  return {};
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const {
  const int id = catalogue_.idAt(index.row());
  const SatelliteEntry *row = catalogue_.find(id);
  if (row == nullptr)
    return {};
  switch (role) {
  case Qt::DisplayRole:
    return QString::fromStdString(row->cell(index.column() - 1, NumberEdit::decimalSeparator())); // kNameCell for the name column
  case Qt::ToolTipRole: // the whole name, which a narrow column cuts, with the position
    return index.column() == 0 ? QVariant(QString::fromStdString(displayLabel(*row))) : QVariant();
  case Qt::UserRole:
    return id;
  default:
    return {};
  }
}

CellStyle CatalogueModel::cellStyle(const QModelIndex &index) const {
  const SatelliteEntry *row = catalogue_.find(catalogue_.idAt(index.row()));
  if (row == nullptr)
    return {};
  return catalogueCellStyle(index.column() - 1, row->angles.elevation, row->angles.sunTimeOfDay(), daylight_);
}

void CatalogueModel::sortByHeader(int column) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Selections and current items follow their satellite, not their position.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::pair<int, int>> held; // identity, column
  for (const QModelIndex &i : before)
    held.emplace_back(catalogue_.idAt(i.row()), i.column());
  catalogue_.sortByHeader(column, NumberEdit::decimalSeparator());
  QModelIndexList after;
  for (const auto &[id, col] : held)
    after << index(catalogue_.displayRowOf(id), col);
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CatalogueModel::cellsChanged() {
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
}

void CatalogueModel::setDaylight(const Daylight &daylight) {
  daylight_ = daylight;
  cellsChanged();
}

} // namespace korvane
