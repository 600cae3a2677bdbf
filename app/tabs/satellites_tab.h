#pragma once
// The Satellites tab: the catalogue list and the "Align dish" group.

#include "app/app_context.h"

#include <QWidget>

class QTableView;

namespace korvane {

class AlignDishPanel;
class CatalogueModel;
class NumberEdit;
class SatelliteCatalogue;

class SatellitesTab : public QWidget {
  Q_OBJECT
public:
  SatellitesTab(AppContext &context, SatelliteCatalogue &catalogue, QWidget *parent = nullptr);

  NumberEdit *dishWidth() const;
  NumberEdit *dishHeight() const;
  AlignDishPanel *alignPanel() const { return alignPanel_; }
  QTableView *list() const { return listView_; }
  CatalogueModel *model() const { return model_; }

  // The identity of the selected row, -1 when none is.
  int selectedRow() const;
  // Selects the row with this identity and scrolls it into view.
  void selectRow(int id);

signals:
  // The dish size changed (and was stored): the panel must be redrawn.
  void dishChanged();
  // A row was clicked or selected: show its panel; -1 when the list has
  // no current row any more.
  void satelliteChosen(int id);

private:
  void showSortIndicator();
  void onCurrentRowChanged();
  void onCellClicked(const QModelIndex &index);

  AppContext &context_;
  SatelliteCatalogue &catalogue_;
  CatalogueModel *model_ = nullptr;
  QTableView *listView_ = nullptr;
  AlignDishPanel *alignPanel_ = nullptr;
};

} // namespace korvane
