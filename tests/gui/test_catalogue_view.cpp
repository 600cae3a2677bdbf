// The satellite list on the Satellites tab: display order, the stored
// selection, colours, sorting by a header click, and the "View..." links.

#include "app/tabs/satellites_tab.h"
#include "app/views/catalogue_model.h"
#include "gui_support.h"

#include <QHeaderView>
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
    f.restart();
    QCOMPARE(f.window().satellitesTab()->selectedRow(), 100);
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
    // By name, then reversed.
    QHeaderView *header = tab->list()->horizontalHeader();
    for (int clicks = 0; clicks < 2; ++clicks) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
      QCOMPARE(tab->selectedRow(), 41);
    }
    CatalogueModel *m = tab->model();
    QCOMPARE(cellText(m, 0, 0), QString("Yamal 202")); // descending by name, case-insensitive
    QCOMPARE(cellText(m, tab->model()->displayRowOf(41), 0), QString("ABS 1"));
    QCOMPARE(f.siteSettings->readInt("sat"), std::optional<int32_t>(41));
  }

  void greysRowsOnOrBelowTheHorizon() {
    test::WindowFixture f;
    SatelliteCatalogue &catalogue = f.window().catalogue();
    catalogue.setComputedCell(3, kElevationCell, "0");
    catalogue.setComputedCell(4, kElevationCell, "0.01");
    CatalogueModel *m = f.window().satellitesTab()->model();
    m->cellsChanged();
    auto textColour = [&](int id, int column) {
      return m->data(m->index(m->displayRowOf(id), column), Qt::ForegroundRole).value<QBrush>().color();
    };
    QCOMPARE(textColour(3, 0), QColor(192, 192, 192));
    QCOMPARE(textColour(3, 5), QColor(192, 192, 192));
    QCOMPARE(textColour(4, 0), QColor(0, 128, 128));
    QCOMPARE(textColour(4, 5), QColor(0, 0, 128));
  }

  void viewCellsOpenTheirChartPages() {
    test::WindowFixture f;
    f.show();
    SatellitesTab *tab = f.window().satellitesTab();
    clickCell(tab, 9, 9);  // Astra 3A and Astra 1E share a page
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
