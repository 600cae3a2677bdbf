#include "app/tabs/satellites_tab.h"

#include "common/settings_table.h"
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
  listView_ = new QTableView(this);
  listView_->setObjectName("ListView1");
  listView_->setModel(model_);
  // The row colours are drawn by the delegate, which shows the selection in
  // the name column only. A click in any cell still selects its row.
  listView_->setItemDelegate(new CatalogueDelegate(*model_, listView_));
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->setSelectionMode(QAbstractItemView::SingleSelection);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the panel's controls; the arrows move within the list.
  // Walking the cells with Tab would choose another satellite at each row's
  // end.
  listView_->setTabKeyNavigation(false);
  listView_->setShowGrid(true);
  listView_->setWordWrap(false);
  listView_->verticalHeader()->hide();
  listView_->verticalHeader()->setDefaultSectionSize(listView_->fontMetrics().height() + 6);
  listView_->horizontalHeader()->setSectionsClickable(true);
  listView_->horizontalHeader()->setHighlightSections(false);
  listView_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  listView_->horizontalHeader()->setSortIndicatorShown(true);
  for (int c = 0; c < model_->columnCount(); ++c) {
    const int w = CatalogueModel::columnWidth(c);
    if (w == 0)
      listView_->setColumnHidden(c, true);
    else // never narrower than the caption with the sort arrow beside it
      listView_->setColumnWidth(c, std::max(w, listView_->horizontalHeader()->sectionSizeHint(c)));
  }
  layout->addWidget(listView_, 1);

  alignPanel_ = new AlignDishPanel(context_, this);
  layout->addWidget(alignPanel_, 0);
  connect(alignPanel_, &AlignDishPanel::dishSizeChanged, this, &SatellitesTab::dishChanged);

  showSortIndicator();
  connect(listView_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    model_->sortByHeader(column);
    showSortIndicator();
  });
  connect(listView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &SatellitesTab::onCurrentRowChanged);
  connect(listView_, &QTableView::clicked, this, &SatellitesTab::onCellClicked);
}

NumberEdit *SatellitesTab::dishWidth() const { return alignPanel_->dishWidth(); }
NumberEdit *SatellitesTab::dishHeight() const { return alignPanel_->dishHeight(); }

int SatellitesTab::selectedRow() const {
  const QModelIndex current = listView_->selectionModel()->currentIndex();
  return current.isValid() ? model_->idAt(current.row()) : -1;
}

void SatellitesTab::selectRow(int id) {
  const int displayRow = model_->displayRowOf(id);
  if (displayRow < 0)
    return;
  const QModelIndex index = model_->index(displayRow, 0);
  listView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  listView_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void SatellitesTab::showSortIndicator() {
  // The header follows the catalogue's own rule (another column keeps the
  // direction), not its own idea of a click.
  listView_->horizontalHeader()->setSortIndicator(model_->sortColumn(),
                                                  model_->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void SatellitesTab::onCurrentRowChanged() {
  const int id = selectedRow();
  if (id < 0) {
    emit satelliteChosen(-1); // none selected: nothing to print a sheet for
    return;
  }
  // The stored choice is the row's identity, so it names the same satellite
  // however the list is sorted.
  if (context_.siteSettings != nullptr)
    context_.siteSettings->writeInt("sat", id);
  emit satelliteChosen(id);
}

void SatellitesTab::onCellClicked(const QModelIndex &index) {
  const int id = model_->idAt(index.row());
  if (const SatelliteEntry *row = catalogue_.find(id)) {
    if (index.column() == kViewCell + 1 && context_.shell != nullptr)
      context_.shell->open(viewLinkAddress(*row));
    emit satelliteChosen(id);
  }
}

} // namespace korvane
