#include "geometry/catalogue_sort.h"
#include "geometry/satellite_catalogue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;

namespace {

std::vector<int> firstIds(const SatelliteCatalogue &catalogue, std::size_t n) {
  return {catalogue.displayOrder().begin(), catalogue.displayOrder().begin() + static_cast<std::ptrdiff_t>(n)};
}

int sign(int x) { return (x > 0) - (x < 0); }

} // namespace

TEST(CatalogueSort, EachColumnComparesInItsOwnWay) {
  for (int cell : {kNameCell, kHemisphereCell})
    EXPECT_EQ(comparisonForCell(cell), CellComparison::TextIgnoringCase) << cell;
  for (int cell : {kDegreesCell, kTenthsCell, kAzimuthCell, kElevationCell, kViewCell})
    EXPECT_EQ(comparisonForCell(cell), CellComparison::Numeric) << cell;
  for (int cell : {kChartPageCell, kSecondChartPageCell, kRotationCell, kSunTimeCell})
    EXPECT_EQ(comparisonForCell(cell), CellComparison::Text) << cell;

  struct Case {
    CellComparison how;
    const char *a, *b;
    char separator;
    int expected;
  } cases[] = {
      {CellComparison::TextIgnoringCase, "abs 1", "ABS 1", '.', 0},
      {CellComparison::TextIgnoringCase, "Agila 2", "AMC 1", '.', -1},
      {CellComparison::TextIgnoringCase, "AMC 1", "AMC 10", '.', -1},
      {CellComparison::Text, "Agila 2", "AMC 1", '.', 1}, // 'g' after 'M'
      {CellComparison::Text, "-0.74", "21.91", '.', -1},
      {CellComparison::Text, "10:05", "9:30", '.', -1},
      {CellComparison::Text, "0:00", "0:00", '.', 0},
      {CellComparison::Numeric, "10", "9", '.', 1},
      {CellComparison::Numeric, "-3,5", "2", ',', -1},
      {CellComparison::Numeric, "1.5", "1,5", ',', 0},
      {CellComparison::Numeric, "View...", "1", '.', 0},
      {CellComparison::Numeric, "View...", "View...", '.', 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(sign(compareCells(c.how, c.a, c.b, c.separator)), c.expected) << c.a << " / " << c.b;
}

TEST(CatalogueSort, NameSortsIgnoringCase) {
  SatelliteCatalogue catalogue;
  catalogue.sortByHeader(0, '.');
  std::vector<std::string> names;
  for (int id : firstIds(catalogue, 4))
    names.push_back(catalogue.row(id).name);
  EXPECT_EQ(names, (std::vector<std::string>{"ABS 1", "Agila 2", "Amazonas", "AMC 1"}));
}

TEST(CatalogueSort, NumericColumnSortsStablyAndReversesOnASecondClick) {
  SatelliteCatalogue catalogue;
  catalogue.sortByHeader(2, '.'); // whole degrees; E and W positions of equal degrees keep their order
  EXPECT_EQ(firstIds(catalogue, 8), (std::vector<int>{93, 94, 0, 1, 95, 96, 2, 97}));
  EXPECT_TRUE(catalogue.sortAscending());

  catalogue.sortByHeader(2, '.');
  EXPECT_FALSE(catalogue.sortAscending());
  // Descending, ties still keep their order: 148.0 E (81) before 148.0 W (178).
  EXPECT_EQ(firstIds(catalogue, 14), (std::vector<int>{92, 179, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82, 81, 178}));

  // Another column sorts in the current direction.
  catalogue.sortByHeader(1, '.');
  EXPECT_EQ(catalogue.sortColumn(), 1);
  EXPECT_FALSE(catalogue.sortAscending());
  EXPECT_EQ(firstIds(catalogue, 2), (std::vector<int>{179, 178}));
}

TEST(CatalogueSort, AnglesSortByTheirNumbersWhateverTheSeparator) {
  SatelliteCatalogue catalogue;
  for (int id = 0; id < catalogue.rowCount(); ++id)
    catalogue.setLookAngles(id, {200, 0, 0});
  catalogue.setLookAngles(10, {10.5, 0, 0});
  catalogue.setLookAngles(20, {9.75, 0, 0});
  catalogue.setLookAngles(30, {-19.56, 0, 0});
  catalogue.sortByHeader(4, ',');
  EXPECT_EQ(firstIds(catalogue, 5), (std::vector<int>{30, 20, 10, 0, 1}));
}

TEST(CatalogueSort, RotationAndSunTimeSortAsTextAndViewAsAllEqual) {
  SatelliteCatalogue catalogue;
  catalogue.setLookAngles(5, {0, 0, 21.91});
  catalogue.setLookAngles(6, {0, 0, -0.74});
  catalogue.setLookAngles(7, {0, 0, 100});
  catalogue.sortByHeader(8, '.');
  const std::vector<int> &order = catalogue.displayOrder();
  EXPECT_EQ(order.front(), 6);
  EXPECT_EQ(order[1], 0);
  EXPECT_EQ(order[order.size() - 2], 7); // "100" before "21.91" as text
  EXPECT_EQ(order.back(), 5);

  SatelliteCatalogue times;
  times.setSunMinute(3, 9 * 60 + 30);
  times.setSunMinute(4, 10 * 60 + 5);
  times.sortByHeader(10, '.');
  EXPECT_EQ(firstIds(times, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(times.displayRowOf(4), 178); // "0:00" < "10:05" < "9:30"
  EXPECT_EQ(times.displayRowOf(3), 179);

  SatelliteCatalogue links;
  const std::vector<int> before = links.displayOrder();
  links.sortByHeader(9, '.');
  EXPECT_EQ(links.displayOrder(), before);
  links.sortByHeader(11, '.'); // no such column
  links.sortByHeader(-1, '.');
  EXPECT_EQ(links.displayOrder(), before);
  EXPECT_EQ(links.sortColumn(), 9);
}
