#include "app/tabs/satellites_tab.h"

#include "app/settings_table.h"
#include "app/views/align_dish_panel.h"
#include "app/views/catalogue_delegate.h"
#include "app/views/catalogue_model.h"
#include "app/widgets/number_edit.h"
#include "geometry/satellite_catalogue.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

SatellitesTab::SatellitesTab(AppContext &context, SatelliteCatalogue &catalogue, QWidget *parent)
    : QWidget(parent), context_(context), catalogue_(catalogue) {
  setObjectName("AdvTabSheet1");
  auto *layout = new QVBoxLayout(this);

  model_ = new CatalogueModel(catalogue_, this);
  ListView1 = new QTableView(this);
  ListView1->setObjectName("ListView1");
  ListView1->setModel(model_);
  // The row colours are drawn by the delegate, which shows the selection in
  // the name column only. A click in any cell still selects its row.
  ListView1->setItemDelegate(new CatalogueDelegate(*model_, ListView1));
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the panel's controls; the arrows move within the list.
  // Walking the cells with Tab would choose another satellite at each row's
  // end.
  ListView1->setTabKeyNavigation(false);
  ListView1->setShowGrid(true);
  ListView1->setWordWrap(false);
  ListView1->verticalHeader()->hide();
  ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
  ListView1->horizontalHeader()->setSectionsClickable(true);
  ListView1->horizontalHeader()->setHighlightSections(false);
  ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ListView1->horizontalHeader()->setSortIndicatorShown(true);
  for (int c = 0; c < model_->columnCount(); ++c) {
    const int w = CatalogueModel::columnWidth(c);
    if (w == 0)
      ListView1->setColumnHidden(c, true);
    else // never narrower than the caption with the sort arrow beside it
      ListView1->setColumnWidth(c, std::max(w, ListView1->horizontalHeader()->sectionSizeHint(c)));
  }
  layout->addWidget(ListView1, 1);

  GroupBox3 = new AlignDishPanel(context_, this);
  layout->addWidget(GroupBox3, 0);
  connect(GroupBox3, &AlignDishPanel::dishSizeChanged, this, &SatellitesTab::dishChanged);

  showSortIndicator();
  connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    model_->sortByHeader(column);
    showSortIndicator();
  });
  connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SatellitesTab::ListView1Change);
  connect(ListView1, &QTableView::clicked, this, &SatellitesTab::ListView1LeftClickCell);
}

NumberEdit *SatellitesTab::dishWidth() const { return GroupBox3->dishWidth(); }
NumberEdit *SatellitesTab::dishHeight() const { return GroupBox3->dishHeight(); }

int SatellitesTab::selectedRow() const {
  const QModelIndex current = ListView1->selectionModel()->currentIndex();
  return current.isValid() ? model_->idAt(current.row()) : -1;
}

void SatellitesTab::selectRow(int id) {
  const int displayRow = model_->displayRowOf(id);
  if (displayRow < 0)
    return;
  const QModelIndex index = model_->index(displayRow, 0);
  ListView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ListView1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void SatellitesTab::showSortIndicator() {
  // The header follows the catalogue's own rule (another column keeps the
  // direction), not its own idea of a click.
  ListView1->horizontalHeader()->setSortIndicator(model_->sortColumn(),
                                                  model_->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void SatellitesTab::ListView1Change() {
  const int id = selectedRow();
  if (id < 0)
    return;
  // The stored choice is the row's identity, so it names the same satellite
  // however the list is sorted.
  if (context_.siteSettings != nullptr)
    context_.siteSettings->writeInt("sat", id);
  emit satelliteChosen(id);
}

void SatellitesTab::ListView1LeftClickCell(const QModelIndex &index) {
  const int id = model_->idAt(index.row());
  if (const TSatelliteEntry *row = catalogue_.find(id)) {
    if (index.column() == kViewCell + 1 && context_.shell != nullptr)
      context_.shell->open(viewLinkAddress(*row));
    emit satelliteChosen(id);
  }
}

} // namespace korvane
