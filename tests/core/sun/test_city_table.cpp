/*
 * Tests the city table. parseCityTable turns tab-separated text into rows plus numbered errors,
 * and readCityTableFile does the same from a file. sortCityTable puts rows in start-up order,
 * cityPick turns one row's comma-decimal latitude and longitude into site fields, and cityListText
 * or cityListTexts joins a row into its list text. The last test runs the shipped data file
 * through all of these in the order the program uses them: read, sort, list, pick.
 */
#include "sun/city_table.h"

#include "program_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace korvane;

namespace {

// Hemisphere codes as SiteFieldValues stores them: 0 for north or east, 1 for south or west.
constexpr int N = 0, S = 1, E = 0, W = 1;

// Rows whose cells show every sign case, with the fields they give worked out
// by hand: minutes = round(hundredths * 0.6).
TEST(CityPick, ConvertsTheRowIntoTheSiteFields) {
  struct Row {
    CityEntry entry;
    // A negative latitude reads south, and a negative longitude reads east. Bordeaux "0,51" gives
    // 0 degrees W with round(51 * 0.6) = round(30.6) = 31 minutes.
    SiteFieldValues want; // lat deg, hemisphere, min; lon deg, hemisphere, min
  } rows[] = {
      {{"United States", "Alabama", "Alexander City", "32,95", "85,95"}, {32, N, 57, 85, W, 57}},
      {{"Germany", "", "Berlin", "52,51", "-13,41"}, {52, N, 31, 13, E, 25}},
      {{"Argentina", "", "Buenos Aires", "-34,58", "58,48"}, {34, S, 35, 58, W, 29}},
      {{"France", "", "Bordeaux", "44,83", "0,51"}, {44, N, 50, 0, W, 31}},
      {{"Uganda", "", "Kampala", "0,31", "-35,41"}, {0, N, 19, 35, E, 25}},
      {{"Ecuador", "", "Quito", "-0,21", "78,53"}, {0, S, 13, 78, W, 32}},
      {{"United Kingdom", "", "London", "51,48", "0,00"}, {51, N, 29, 0, E, 0}},
      {{"Russia", "MO", "Dubna", " 56,75", "-37,14"}, {56, N, 45, 37, E, 8}},
      // Exactly 0 goes to "S" and "E", with or without a sign; ,99 stays below 60.
      {{"Nowhere", "", "Zero", "0,00", "-0,00"}, {0, S, 0, 0, E, 0}},
      {{"Nowhere", "", "Edge", "-89,99", "179,99"}, {89, S, 59, 179, W, 59}},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.entry.city);
    // The single-row overload; it returns no value when a cell does not read.
    const auto got = cityPick(r.entry);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, r.want);
  }
}

TEST(CityPick, NothingHappensWithoutAChosenRow) {
  const std::vector<CityEntry> rows = {{"France", "", "Bordeaux", "44,83", "0,51"}};
  // With an index there is a value only inside the list: -1 and 1, one past the single row, give
  // none.
  EXPECT_FALSE(cityPick(rows, -1).has_value());
  EXPECT_FALSE(cityPick(rows, 1).has_value());
  ASSERT_TRUE(cityPick(rows, 0).has_value());
  EXPECT_EQ(cityPick(rows, 0)->latitudeMinutes, 50);
  // A decimal point instead of the comma makes the cell unreadable, so there is no value.
  EXPECT_FALSE(cityPick(CityEntry{"X", "", "Y", "44.83", "0,51"}).has_value());
}

TEST(CityTableFile, KeepsGoodRowsAndReportsBadLinesByNumber) {
  // Lines are counted from 1, including the byte-order-marked comment line and the blank line.
  // Those two are passed over without an error, and both CRLF and LF endings are accepted.
  const std::string text = "\xEF\xBB\xBF# country, region, city, latitude, longitude\r\n"
                           "United States\tAlabama\tAlexander City\t32,95\t85,95\r\n"
                           "\r\n"
                           "Russia\tMO\tDubna\t 56,75\t-37,14\n"
                           "Germany\t\tBerlin\t52,51\n"        // 5: four columns
                           "France\t\tBordeaux\t44.83\t0,51\n" // 6: decimal point
                           "France\t\tLyon\t45,8\t-4,84\n"     // 7: one digit
                           "Chile\t\tNowhere\t-91,00\t70,00\n" // 8: beyond the pole
                           "Chile\t\t\t-33,45\t70,67\n"        // 9: no city
                           "Chile\t\tSantiago\t-33,45\t70,67x\n"
                           "Uganda\t\tKampala\t0,32\t-32,58"; // last line without an end
  const auto table = parseCityTable(text);
  // Only Alexander City, Dubna and Kampala read. The unterminated last line still counts.
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].city, "Alexander City");
  // A cell keeps its text as written, leading blank included; cityPick copes with it, as its Dubna
  // row shows.
  EXPECT_EQ(table.rows[1].latitude, " 56,75");
  EXPECT_EQ(table.rows[2].longitude, "-32,58");
  std::vector<int> badLines;
  for (const auto &e : table.errors) {
    badLines.push_back(e.line);
    EXPECT_FALSE(e.message.empty());
  }
  EXPECT_EQ(badLines, (std::vector<int>{5, 6, 7, 8, 9, 10}));
}

TEST(CityTableFile, AMissingFileIsReportedNotThrown) {
  const auto table = readCityTableFile("/nonexistent/cities.txt");
  EXPECT_TRUE(table.rows.empty());
  ASSERT_EQ(table.errors.size(), 1u);
  EXPECT_EQ(table.errors[0].line, 0);
}

// Shipped order in, start-up order out: by country, then by city, by
// character codes (a blank before letters, capitals before small letters);
// the same city in two states keeps its shipped order.
TEST(CityTableSort, OrdersByCountryThenCityStably) {
  // Region is not a sort key. Both Aberdeens (0 and 7) keep shipped order, although Mississippi
  // would sort before Washington. "San Jose" (14) comes before "Sanford" (13) because a blank
  // sorts before 'f'. "aberdeen" (11) follows every capitalised city, and "germany" (9) follows
  // "Zimbabwe".
  std::vector<CityEntry> rows = {
      {"United States", "Washington", "Aberdeen", "", ""},      // 0
      {"United States", "South Dakato", "Aberdeen AP", "", ""}, // 1
      {"United States", "Alabama", "Alexander City", "", ""},   // 2
      {"Canada", "Ontario", "London", "", ""},                  // 3
      {"Germany", "", "Berlin", "", ""},                        // 4
      {"Afghanistan", "", "Kabul", "", ""},                     // 5
      {"Afghanistan", "", "Herat", "", ""},                     // 6
      {"United States", "Mississippi", "Aberdeen", "", ""},     // 7
      {"Zimbabwe", "", "Harare", "", ""},                       // 8
      {"germany", "", "Bonn", "", ""},                          // 9
      {"United Kingdom", "", "London", "", ""},                 // 10
      {"United States", "Ohio", "aberdeen", "", ""},            // 11
      {"Russia", "MO", "Dubna", "", ""},                        // 12
      {"United States", "Florida", "Sanford", "", ""},          // 13
      {"United States", "California", "San Jose", "", ""},      // 14
  };
  // An untouched copy, so that want can name rows by their shipped index.
  auto shipped = rows;
  sortCityTable(rows);
  const int want[] = {6, 5, 3, 4, 12, 10, 0, 7, 1, 2, 14, 13, 11, 8, 9};
  ASSERT_EQ(rows.size(), std::size(want));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].country, shipped[want[i]].country) << "row " << i;
    EXPECT_EQ(rows[i].region, shipped[want[i]].region) << "row " << i;
    EXPECT_EQ(rows[i].city, shipped[want[i]].city) << "row " << i;
  }
}

TEST(CityList, JoinsCountryRegionAndCityWithSingleBlanks) {
  const auto texts = cityListTexts(
      {{"United States", "Alabama", "Alexander City", "32,95", "85,95"}, {"France", "", "Bordeaux", "44,83", "0,51"}});
  // An empty region still leaves its blank, hence two blanks in "France  Bordeaux".
  EXPECT_EQ(texts, (std::vector<std::string>{"United States Alabama Alexander City", "France  Bordeaux"}));
}

// The shipped table: every line reads, and its make-up holds after the sort.
TEST(ShippedCityTable, ReadsWholeAndSortsIntoItsSections) {
  auto table = readCityTableFile(std::string(KORVANE_SOURCE_DIR) + "/data/" + CityTableFileName);
  // Each bad line fails the test but does not stop it, so every bad line is listed.
  for (const auto &e : table.errors)
    ADD_FAILURE() << "line " << e.line << ": " << e.message;
  auto &rows = table.rows;
  ASSERT_GT(rows.size(), 1100u);
  // Before sorting, the file ends with these two Russian rows.
  EXPECT_EQ(rows[rows.size() - 2].city, "Dubna");
  EXPECT_EQ(rows[rows.size() - 2].region, "MO");
  EXPECT_EQ(rows.back().city, "Kimry");
  EXPECT_EQ(rows.back().region, "Tver");

  sortCityTable(rows);
  EXPECT_EQ(rows.front().country, "Afghanistan");
  EXPECT_EQ(rows.front().city, "Herat");
  EXPECT_EQ(rows.back().country, "Zimbabwe");
  EXPECT_EQ(rows.back().city, "Harare");

  std::set<std::string> countries, listed;
  for (const auto &r : rows) {
    countries.insert(r.country);
    const bool regional = r.country == "United States" || r.country == "Canada";
    // United States and Canada rows must name a region, since city names repeat across their
    // states and provinces.
    EXPECT_TRUE(!regional || !r.region.empty()) << r.city;
    // set::insert returns false in .second for a text already present, so two rows that would look
    // alike in the list fail here.
    EXPECT_TRUE(listed.insert(cityListText(r)).second) << "two rows read " << cityListText(r);
  }
  EXPECT_GT(countries.size(), 120u);
  // Whole degrees and hemispheres of the named cities, from their well-known
  // positions (Berlin 52 deg 31' N 13 deg 24' E, London 51 deg 30' N 0 deg 7' W, ...).
  struct Known {
    const char *country, *region, *city;
    // Only whole degrees and hemispheres are checked, not minutes, so small differences in the
    // file's hundredths still pass.
    int latDeg, latHemisphere, lonDeg, lonHemisphere;
  } known[] = {
      {"Afghanistan", "", "Herat", 34, N, 62, E},
      {"Afghanistan", "", "Kabul", 34, N, 69, E},
      {"Zimbabwe", "", "Harare", 17, S, 31, E},
      {"Germany", "", "Berlin", 52, N, 13, E},
      {"Argentina", "", "Buenos Aires", 34, S, 58, W},
      {"France", "", "Bordeaux", 44, N, 0, W},
      {"Uganda", "", "Kampala", 0, N, 32, E},
      {"Ecuador", "", "Quito", 0, S, 78, W},
      {"United Kingdom", "", "London", 51, N, 0, W},
      {"Russia", "MO", "Dubna", 56, N, 37, E},
      {"Russia", "Tver", "Kimry", 56, N, 37, E},
      {"United States", "Alabama", "Alexander City", 32, N, 85, W},
      {"United States", "Washington", "Aberdeen", 46, N, 123, W},
      {"United States", "South Dakota", "Aberdeen", 45, N, 98, W},
  };
  for (const auto &k : known) {
    SCOPED_TRACE(k.city);
    // Rows are matched on country, region and city together, because the same city can appear in
    // several regions.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const CityEntry &r) {
      return r.country == k.country && r.region == k.region && r.city == k.city;
    });
    ASSERT_NE(found, rows.end());
    // The found row goes through the same conversion as a pick from the list.
    const auto site = cityPick(*found);
    ASSERT_TRUE(site.has_value());
    EXPECT_EQ(site->latitudeDegrees, k.latDeg);
    EXPECT_EQ(site->latitudeHemisphere, k.latHemisphere);
    EXPECT_EQ(site->longitudeDegrees, k.lonDeg);
    EXPECT_EQ(site->longitudeHemisphere, k.lonHemisphere);
  }
}

} // namespace
