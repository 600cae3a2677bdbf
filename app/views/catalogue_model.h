#pragma once
// The satellite list's model: the catalogue's rows in their current display
// order, eleven columns (the name and the ten cells). The colours and fonts
// of the catalogue's cell style are given by cellStyle; the list's delegate
// draws them.

#include "app/views/cell_style.h"
#include "geometry/satellite_catalogue.h"

#include <QAbstractTableModel>

namespace korvane {

class CatalogueModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit CatalogueModel(SatelliteCatalogue &catalogue, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The identity of the row shown at a list position (-1 for none), and back.
  int idAt(int displayRow) const { return catalogue_.idAt(displayRow); }
  int displayRowOf(int id) const { return catalogue_.displayRowOf(id); }

  // The colours and font of a cell.
  CellStyle cellStyle(const QModelIndex &index) const;

  // A click on a column header: re-sorts, keeping every row's identity.
  void sortByHeader(int column);
  // The list column the rows are sorted by, and the direction.
  int sortColumn() const { return catalogue_.sortColumn(); }
  bool sortAscending() const { return catalogue_.sortAscending(); }
  // The computed cells or the daylight changed: repaint the list.
  void cellsChanged();
  void setDaylight(const Daylight &daylight);

  // The column widths of the list, 0 for a hidden column.
  static int columnWidth(int column);

private:
  SatelliteCatalogue &catalogue_;
  Daylight daylight_;
};

} // namespace korvane
