#include "geometry/catalogue_data.h"
#include "geometry/catalogue_sort.h"
#include "geometry/satellite_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace korvane;

namespace {

// The catalogue as the list shows it at start-up: name and position.
struct ShownRow {
  const char *name;
  const char *position;
};
// clang-format off
const ShownRow kStartupOrder[] = {
    {"Sirius 4", "4.8 E"}, {"Eurobird 4A", "4.0 E"}, {"Eutelsat W3A", "7.0 E"}, {"Eurobird 9A", "9.0 E"},
    {"Eutelsat W2A", "10.0 E"}, {"Hot Bird 6,8,9", "13.0 E"}, {"Eutelsat W2, Eurobird 16", "16.0 E"},
    {"Astra 1F,1G,1H,1KR,1L", "19.2 E"}, {"Eutelsat W6", "21.6 E"}, {"Astra 3A", "23.5 E"},
    {"Astra 1E", "23.5 E"}, {"EuroBird 2", "25.5 E"}, {"Badr C", "26.0 E"}, {"Badr 3,4", "26.0 E"},
    {"Eurobird 1", "28.2 E"}, {"Astra 2A,2B,2C,2D", "28.2 E"}, {"Arabsat 2B", "30.5 E"},
    {"Astra 1D,5A", "31.5 E"}, {"Intelsat 802", "33.0 E"}, {"EuroBird 3", "33.0 E"},
    {"Eutelsat W4,Sesat", "36.0 E"}, {"Paksat 1", "38.0 E"}, {"Hellas Sat 2", "39.0 E"},
    {"Express AM1", "40.0 E"}, {"Turksat 2A", "42.0 E"}, {"Turksat 1C", "42.0 E"}, {"Intelsat 12", "45.0 E"},
    {"Yamal 202", "49.0 E"}, {"Express AM 22", "53.0 E"}, {"Insat 3E", "55.0 E"}, {"Bonum 1", "56.0 E"},
    {"NSS 703", "57.0 E"}, {"Intelsat 904", "60.0 E"}, {"Intelsat 902", "62.0 E"}, {"Intelsat 906", "64.2 E"},
    {"Intelsat 704", "66.0 E"}, {"Intelsat 7,10", "68.5 E"}, {"Eutelsat W5", "70.5 E"}, {"Intelsat 4", "72.0 E"},
    {"Insat 3C", "74.0 E"}, {"Edusat", "74.0 E"}, {"ABS 1", "75.0 E"}, {"Telstar 10", "76.5 E"},
    {"Thaicom 2,5", "78.5 E"}, {"Express AM2,MD1", "80.0 E"}, {"Insat 2E,3B,4A", "83.0 E"},
    {"Intelsat 709", "85.2 E"}, {"ChinaStar 1", "87.5 E"}, {"ST 1", "88.0 E"}, {"Yamal 201", "90.0 E"},
    {"Measat 3", "91.5 E"}, {"Insat 3A,4B", "93.5 E"}, {"NSS 6", "95.0 E"}, {"Express AM33", "96.5 E"},
    {"AsiaSat 2", "100.5 E"}, {"KazSat 1", "103.0 E"}, {"Express A2", "103.0 E"}, {"AsiaStar", "105.0 E"},
    {"AsiaSat 3S", "105.5 E"}, {"Cakrawarta 1", "107.7 E"}, {"Telkom 1", "108.0 E"}, {"NSS 11", "108.0 E"},
    {"Sinosat 1", "110.5 E"}, {"N-Sat 110", "110.0 E"}, {"BSAT 1A, 2A", "110.0 E"}, {"Palapa C2", "113.0 E"},
    {"Koreasat 5", "113.0 E"}, {"Chinasat 6B", "115.0 E"}, {"Koreasat 3", "116.0 E"}, {"Telkom 2", "118.0 E"},
    {"Thaicom 1A", "120.0 E"}, {"AsiaSat 4", "122.2 E"}, {"JCSAT 4A", "124.0 E"}, {"Sinosat 3", "125.0 E"},
    {"JCSAT 3A", "128.0 E"}, {"JCSAT 5A,Vinasat 1", "132.0 E"}, {"Apstar 6", "134.0 E"},
    {"Telstar 18", "138.0 E"}, {"Express AM 3", "140.0 E"}, {"Superbird C", "144.0 E"}, {"Agila 2", "146.0 E"},
    {"Measat 2", "148.0 E"}, {"JCSAT R", "150.0 E"}, {"Optus D2", "152.0 E"}, {"JCSAT 2A", "154.0 E"},
    {"Optus C1", "156.0 E"}, {"Superbird A", "158.0 E"}, {"Optus D1", "160.0 E"}, {"Superbird B2", "162.0 E"},
    {"Intelsat 8", "166.0 E"}, {"Intelsat 2", "169.0 E"}, {"GE 23", "172.0 E"}, {"Intelsat 701", "180.0 E"},
    {"Thor 3, 5", "0.8 W"}, {"Intelsat 10-02", "0.8 W"}, {"Amos 1, 2", "4.0 W"}, {"Atlantic Bird 3", "5.0 W"},
    {"Nilesat 101, 102", "7.0 W"}, {"Atlantic Bird 4", "7.0 W"}, {"Atlantic Bird 4A", "7.0 W"},
    {"Telecom 2D", "8.0 W"}, {"Atlantic Bird 2", "8.0 W"}, {"Express A3", "11.0 W"}, {"Express AM 44", "11.0 W"},
    {"Atlantic Bird 1", "12.5 W"}, {"Express A4", "14.0 W"}, {"Telstar 12", "15.0 W"},
    {"Intelsat 901", "18.0 W"}, {"Intelsat 603", "20.0 W"}, {"NSS 7", "22.0 W"}, {"Intelsat 905", "24.5 W"},
    {"Intelsat 907", "27.5 W"}, {"Hispasat 1C, 1D", "30.0 W"}, {"Intelsat 801", "31.5 W"},
    {"Intelsat 903", "34.5 W"}, {"NSS 10", "37.5 W"}, {"Telstar 11N", "37.5 W"}, {"NSS 806", "40.5 W"},
    {"Intelsat 6B", "43.0 W"}, {"Intelsat 3R", "43.0 W"}, {"Intelsat 1R", "45.0 W"}, {"Intelsat 705", "50.0 W"},
    {"Intelsat 707", "53.0 W"}, {"Intelsat 805", "55.5 W"}, {"Intelsat 9", "58.0 W"}, {"Rainbow 1", "61.5 W"},
    {"EchoStar 3", "61.5 W"}, {"Amazonas", "61.0 W"}, {"Estrela do Sul 1", "63.0 W"}, {"Star One C1", "65.0 W"},
    {"Star One C2", "70.0 W"}, {"Nahuel 1", "72.0 W"}, {"DirecTV 1R", "72.5 W"}, {"AMC 6", "72.0 W"},
    {"Horizons 2", "74.0 W"}, {"Brasilsat B1", "75.0 W"}, {"Galaxy 4R", "76.8 W"}, {"EchoStar 4", "77.0 W"},
    {"AMC 5", "79.0 W"}, {"Nimiq 2", "82.0 W"}, {"AMC 9", "83.0 W"}, {"Brasilsat B3", "84.0 W"},
    {"XM 3", "85.1 W"}, {"AMC 16", "85.0 W"}, {"AMC 3", "87.0 W"}, {"Galaxy 28", "89.0 W"},
    {"Nimiq 1, 3", "91.0 W"}, {"Galaxy 11", "91.0 W"}, {"Galaxy 26", "93.0 W"}, {"Galaxy 3C", "95.0 W"},
    {"Galaxy 25", "97.0 W"}, {"Galaxy 16", "99.0 W"}, {"DirecTV 4S, 8", "101.0 W"}, {"AMC 2,4", "101.0 W"},
    {"AMC 1", "103.0 W"}, {"AMC 15, 18", "105.0 W"}, {"Anik F1, F1R", "107.3 W"}, {"EchoStar 8, 10", "110.0 W"},
    {"DirecTV 5", "110.0 W"}, {"Anik F2", "111.1 W"}, {"SatMex 6", "113.0 W"}, {"Solidaridad 2", "114.9 W"},
    {"XM 4", "115.0 W"}, {"SatMex 5", "116.8 W"}, {"EchoStar 7", "119.0 W"}, {"DirecTV 7S", "119.0 W"},
    {"Anik F3", "119.0 W"}, {"EchoStar 9, Galaxy 23", "121.0 W"}, {"Galaxy 18", "123.0 W"},
    {"Galaxy 14", "125.0 W"}, {"Galaxy 13/Horizons 1", "127.0 W"}, {"Galaxy 27", "129.0 W"},
    {"EchoStar 5", "129.0 W"}, {"AMC 11", "131.0 W"}, {"Galaxy 15", "133.0 W"}, {"AMC 10", "135.0 W"},
    {"AMC 7", "137.0 W"}, {"AMC 8", "139.0 W"}, {"EchoStar 1, 2", "148.0 W"}, {"NSS 5", "177.0 W"},
};
// clang-format on

} // namespace

TEST(Catalogue, ShowsEveryRowInTheStartupOrderWithItsIdentity) {
  const SatelliteCatalogue catalogue;
  ASSERT_EQ(catalogue.rowCount(), 180);
  ASSERT_EQ(std::size(kStartupOrder), 180u);
  for (int i = 0; i < 180; ++i) {
    const SatelliteEntry &row = catalogue.row(i);
    EXPECT_EQ(row.id, i);
    EXPECT_EQ(catalogue.idAt(i), i);
    EXPECT_EQ(displayLabel(row), std::string(kStartupOrder[i].name) + " " + kStartupOrder[i].position) << i;
  }
  // The tenths are no sort key: 4.8 E before 4.0 E, 61.5 W before 61.0 W.
  struct Spot {
    int id;
    const char *name;
    long double position;
  } spots[] = {{0, "Sirius 4", 4.8L},       {1, "Eurobird 4A", 4.0L},  {41, "ABS 1", 75.0L},
               {92, "Intelsat 701", 180},   {93, "Thor 3, 5", -0.8L},  {125, "Rainbow 1", -61.5L},
               {126, "EchoStar 3", -61.5L}, {127, "Amazonas", -61.0L}, {179, "NSS 5", -177.0L}};
  for (const Spot &s : spots) {
    EXPECT_EQ(catalogue.row(s.id).name, s.name);
    EXPECT_EQ(satellitePosition(catalogue.row(s.id)), s.position) << s.id;
  }
  EXPECT_EQ(displayLabel(catalogue.row(41)), "ABS 1 75.0 E");
  EXPECT_EQ(positionLabel(catalogue.row(41)), "75.0E");
}

TEST(Catalogue, StartupSortOrdersByHemisphereThenWholeDegreesKeepingTies) {
  // The shipped records are already in that order, so the sort keeps them...
  const SatelliteCatalogue shippedCatalogue;
  const std::vector<SatelliteEntry> shipped(shippedCatalogue.rows().begin(), shippedCatalogue.rows().end());
  std::vector<int> identity(180);
  for (int i = 0; i < 180; ++i)
    identity[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(startupOrder(shipped), identity);

  // ...and records given in reverse come out in the same key order, with
  // positions of equal whole degrees left in their (reversed) given order.
  const auto records = catalogueRecords();
  const std::vector<CatalogueRecord> reversed(records.rbegin(), records.rend());
  const SatelliteCatalogue catalogue(reversed);
  struct Spot {
    int id;
    const char *name;
  } spots[] = {{0, "Eurobird 4A"}, {1, "Sirius 4"},     {41, "ABS 1"},      {93, "Intelsat 10-02"}, {94, "Thor 3, 5"},
               {125, "Amazonas"},  {126, "EchoStar 3"}, {127, "Rainbow 1"}, {179, "NSS 5"}};
  for (const Spot &s : spots)
    EXPECT_EQ(catalogue.row(s.id).name, s.name) << s.id;
  for (int i = 0; i < 180; ++i)
    EXPECT_EQ(catalogue.row(i).id, i);
}

TEST(Catalogue, StartsWithTheComputedCellsAtTheirInitialTexts) {
  const SatelliteCatalogue catalogue;
  const SatelliteEntry &abs1 = catalogue.row(41);
  const std::array<std::string, 10> cells = {"E", "75", "0",       "0",   "0", "https://charts.example.org/abs1.html",
                                             "0", "0",  "View...", "0:00"};
  for (int i = 0; i < kCatalogueCellCount; ++i)
    EXPECT_EQ(abs1.cell(i), cells[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(catalogue.row(99).chartPage, "https://charts.example.org/");
  EXPECT_EQ(catalogue.sortColumn(), 1);
  EXPECT_TRUE(catalogue.sortAscending());
}

TEST(Catalogue, PositionCodesHaveFourDigitsCountedEastwards) {
  const SatelliteCatalogue catalogue;
  struct Case {
    int id;
    const char *code;
  } cases[] = {{5, "0130"}, {0, "0048"}, {41, "0750"}, {92, "1800"}, {93, "3592"}, {100, "3520"}, {179, "1830"}};
  for (const Case &c : cases)
    EXPECT_EQ(positionCode(catalogue.row(c.id)), c.code) << c.id;
  for (const SatelliteEntry &row : catalogue.rows()) {
    const std::string code = positionCode(row);
    EXPECT_EQ(code.size(), 4u) << row.id;
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    })) << code;
  }
}

TEST(Catalogue, ViewLinksFollowTheRowNotItsListPosition) {
  SatelliteCatalogue catalogue;
  EXPECT_EQ(viewLinkAddress(catalogue.row(41)), "https://www.example.org/info2/transponders-abs1/");
  EXPECT_EQ(viewLinkAddress(catalogue.row(0)), "https://charts.example.org/sirius4.html");
  // Co-located satellites share one chart page.
  EXPECT_EQ(viewLinkAddress(catalogue.row(18)), viewLinkAddress(catalogue.row(19)));

  catalogue.sortByHeader(0, '.'); // by name: ABS 1 moves to the top
  EXPECT_EQ(catalogue.idAt(0), 41);
  EXPECT_EQ(catalogue.displayRowOf(41), 0);
  EXPECT_EQ(catalogue.row(41).name, "ABS 1");
  EXPECT_EQ(viewLinkAddress(catalogue.row(41)), "https://www.example.org/info2/transponders-abs1/");
  const int shownAt41 = catalogue.idAt(41);
  EXPECT_NE(shownAt41, 41);
  EXPECT_EQ(viewLinkAddress(catalogue.row(shownAt41)), catalogue.row(shownAt41).chartPage);
}

// The computed cells are written from the numbers kept beside them, which are
// the values the cells show.
TEST(Catalogue, WritesComputedCellsFromTheirNumbersForKnownRows) {
  SatelliteCatalogue catalogue;
  const SatelliteEntry &row = catalogue.row(7);
  EXPECT_EQ(row.angles, RowAngles{}); // "0", "0", "0" and "0:00" before any recalculation
  EXPECT_EQ(row.angles.sunTimeOfDay(), 0.0);

  ASSERT_TRUE(catalogue.setLookAngles(7, {137.09, -30.74, 0.5}));
  // The cells show the numbers with the view's separator.
  EXPECT_EQ(row.cell(kAzimuthCell, ','), "137,09");
  EXPECT_EQ(row.cell(kElevationCell, ','), "-30,74");
  EXPECT_EQ(row.cell(kRotationCell, ','), "0,5");
  EXPECT_EQ(row.cell(kAzimuthCell), "137.09");
  // Exactly the decimals shown, as reading the texts gives them.
  EXPECT_EQ(row.angles.azimuth, 137.09L);
  EXPECT_EQ(row.angles.elevation, -30.74L);
  EXPECT_EQ(row.angles.rotation, 0.5L);

  ASSERT_TRUE(catalogue.setSunMinute(7, 12 * 60 + 39));
  EXPECT_EQ(row.cell(kSunTimeCell), "12:39");
  EXPECT_EQ(row.angles.sunTimeOfDay(), 45540000 / 86400000.0); // 12:39 in milliseconds of the day
  ASSERT_TRUE(catalogue.setSunMinute(7, 23));
  EXPECT_EQ(row.cell(kSunTimeCell), "0:23");
  ASSERT_TRUE(catalogue.setSunMinute(7, std::nullopt)); // the sun never stands there that day
  EXPECT_EQ(row.cell(kSunTimeCell), "");
  EXPECT_FALSE(row.angles.sunTimeOfDay());

  const SatelliteEntry before = catalogue.row(8);
  for (int id : {180, -1}) {
    EXPECT_FALSE(catalogue.setLookAngles(id, {1, 1, 1})) << id;
    EXPECT_FALSE(catalogue.setSunMinute(id, 1)) << id;
  }
  EXPECT_EQ(catalogue.row(8).angles, before.angles);
  EXPECT_EQ(catalogue.find(180), nullptr);
  EXPECT_EQ(catalogue.idAt(180), -1);
  EXPECT_EQ(catalogue.displayRowOf(-1), -1);
}
