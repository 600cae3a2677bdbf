// The satellite list on the Satellites tab: display order, the stored
// selection, colours, sorting by a header click, and the "View..." links.

#include "app/tabs/satellites_tab.h"
#include "app/views/catalogue_model.h"
#include "gui_support.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace korvane;

namespace {

QString cellText(CatalogueModel *m, int displayRow, int column) {
  return m->data(m->index(displayRow, column), Qt::DisplayRole).toString();
}

// Clicks the cell of a row (by identity) in a column.
void clickCell(SatellitesTab *tab, int id, int column) {
  QTableView *list = tab->list();
  const QModelIndex index = tab->model()->index(tab->model()->displayRowOf(id), column);
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

} // namespace

class CatalogueViewTest : public QObject {
  Q_OBJECT
private slots:
  void listsTheRowsInStartUpOrder() {
    test::WindowFixture f;
    CatalogueModel *m = f.window().satellitesTab()->model();
    QCOMPARE(m->rowCount(), 180);
    QCOMPARE(cellText(m, 0, 0), QString("Sirius 4"));
    QCOMPARE(cellText(m, 41, 0), QString("ABS 1"));
    QCOMPARE(cellText(m, 125, 0), QString("Rainbow 1")); // 61.5 W before 61.0 W
    QCOMPARE(cellText(m, 127, 0), QString("Amazonas"));
    QCOMPARE(cellText(m, 179, 0), QString("NSS 5"));
    // The computed cells start at their initial texts.
    QCOMPARE(cellText(m, 0, 9), QString("View..."));
    QCOMPARE(cellText(m, 0, 10), QString("0:00"));
    QVERIFY(f.window().satellitesTab()->list()->isColumnHidden(6));
  }

  void firstStartSelectsTheStoredRowAndKeepsIt() {
    test::WindowFixture f;
    f.siteSettings->writeInt("sat", 100);
    f.show();
    QCOMPARE(f.window().satellitesTab()->selectedRow(), 100);
    QCOMPARE(f.siteSettings->readInt("sat"), std::optional<int32_t>(100));
    QCOMPARE(f.window().statusPanel(0)->text(), QString("Telecom 2D"));
    f.restart();
    QCOMPARE(f.window().satellitesTab()->selectedRow(), 100);
    QCOMPARE(f.window().statusPanel(0)->text(), QString("Telecom 2D"));
  }

  void unknownStoredRowFallsBackToTheFirst() {
    test::WindowFixture f;
    f.siteSettings->writeInt("sat", 5000);
    f.show();
    QCOMPARE(f.window().satellitesTab()->selectedRow(), 0);
    QCOMPARE(f.siteSettings->readInt("sat"), std::optional<int32_t>(0));
  }

  void sortingKeepsTheSelectionAndTheStoredRowOnTheirSatellite() {
    test::WindowFixture f;
    f.show();
    SatellitesTab *tab = f.window().satellitesTab();
    tab->selectRow(41);
    QCOMPARE(f.siteSettings->readInt("sat"), std::optional<int32_t>(41));
    // The header shows the start-up sort: the hemisphere, ascending.
    QHeaderView *header = tab->list()->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    auto clickHeader = [&](int column) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
      QCOMPARE(header->sortIndicatorSection(), tab->model()->sortColumn());
      QCOMPARE(header->sortIndicatorOrder(), tab->model()->sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    };
    // By name, then reversed.
    for (int clicks = 0; clicks < 2; ++clicks) {
      clickHeader(0);
      QCOMPARE(tab->selectedRow(), 41);
    }
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    CatalogueModel *m = tab->model();
    QCOMPARE(cellText(m, 0, 0), QString("Yamal 202")); // descending by name, case-insensitive
    QCOMPARE(cellText(m, tab->model()->displayRowOf(41), 0), QString("ABS 1"));
    QCOMPARE(f.siteSettings->readInt("sat"), std::optional<int32_t>(41));
    // Another column sorts in the direction in force, and the header says so.
    clickHeader(4);
    QCOMPARE(header->sortIndicatorSection(), 4);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  // The selected row is highlighted in its name column; its other cells keep
  // their colours.
  void selectionShowsInTheNameColumnOnly() {
    test::WindowFixture f;
    f.show();
    f.window().pages()->setCurrentIndex(1);
    SatellitesTab *tab = f.window().satellitesTab();
    tab->selectRow(41); // ABS 1, well above the horizon
    QTableView *list = tab->list();
    CatalogueModel *m = tab->model();
    const int row = m->displayRowOf(41);
    list->scrollTo(m->index(row, 0));
    const QImage shown = list->viewport()->grab().toImage();
    // A point in a cell clear of its text and of the grid.
    auto colourIn = [&](int column) {
      const QRect cell = list->visualRect(m->index(row, column));
      return QColor(shown.pixel(cell.right() - 3, cell.top() + 2));
    };
    const QColor highlight =
        list->palette().color(list->hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    QCOMPARE(colourIn(0), highlight);
    QCOMPARE(colourIn(4), QColor(166, 202, 240)); // the azimuth keeps its sky blue
    QCOMPARE(colourIn(5), QColor(166, 202, 240));
    QVERIFY(colourIn(1) != highlight);
  }

  void greysRowsOnOrBelowTheHorizon() {
    test::WindowFixture f;
    SatelliteCatalogue &catalogue = f.window().catalogue();
    catalogue.setLookAngles(3, {0, 0, 0});
    catalogue.setLookAngles(4, {0, 0.01, 0});
    CatalogueModel *m = f.window().satellitesTab()->model();
    m->cellsChanged();
    auto textColour = [&](int id, int column) { return m->cellStyle(m->index(m->displayRowOf(id), column)).text; };
    QCOMPARE(textColour(3, 0), kSilver);
    QCOMPARE(textColour(3, 5), kSilver);
    QCOMPARE(textColour(4, 0), kTeal);
    QCOMPARE(textColour(4, 5), kNavy);
  }

  void viewCellsOpenTheirChartPages() {
    test::WindowFixture f;
    f.show();
    SatellitesTab *tab = f.window().satellitesTab();
    clickCell(tab, 9, 9); // Astra 3A and Astra 1E share a page
    clickCell(tab, 10, 9);
    clickCell(tab, 41, 9); // ABS 1: the maker's own transponder page
    clickCell(tab, 41, 0); // another column opens nothing
    QCOMPARE(f.shell.opened.size(), size_t(3));
    QCOMPARE(f.shell.opened[0], std::string("https://charts.example.org/astra23.html"));
    QCOMPARE(f.shell.opened[1], f.shell.opened[0]);
    QCOMPARE(f.shell.opened[2], std::string("https://www.example.org/info2/transponders-abs1/"));
  }
};

QTEST_MAIN(CatalogueViewTest)
#include "test_catalogue_view.moc"
