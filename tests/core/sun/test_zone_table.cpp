// The zone of a city from the tz database's lists: a small table to show the
// rules, then the system's own lists against the shipped city table.

#include "sun/city_table.h"
#include "sun/zone_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;

namespace {

// Rows in the lists' own layout (zone1970.tab, iso3166.tab): a comment, a
// zone of several countries, a place with seconds, and lines that are no rows.
const char *kZones = "# tzdb timezone descriptions\n"
                     "#codes\tcoordinates\tTZ\tcomments\n"
                     "DE,DK,NO,SE,SJ\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
                     "CH,DE,LI\t+4723+00832\tEurope/Zurich\tBusingen\n"
                     "AT\t+4813+01620\tEurope/Vienna\n"
                     "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\r\n"
                     "US\t+394421-1045903\tAmerica/Denver\tMountain (most areas)\n"
                     "XX\t+99zz+00000\tBroken/Place\n"
                     "YY\n"
                     "\n";
const char *kCountries = "#country-\n#code\tname of country\nAT\tAustria\nDE\tGermany\nGB\tBritain (UK)\nUS\tUnited "
                         "States\nZZ\t\n";

ZoneTables tables() { return {parseZoneTable(kZones), parseCountryTable(kCountries)}; }

} // namespace

TEST(ZoneTable, ReadsTheListsOwnLayout) {
  const std::vector<ListedZone> zones = parseZoneTable(kZones);
  ASSERT_EQ(zones.size(), 5u);
  EXPECT_EQ(zones[0].name, "Europe/Berlin");
  EXPECT_EQ(zones[0].countries, (std::vector<std::string>{"DE", "DK", "NO", "SE", "SJ"}));
  EXPECT_NEAR(zones[0].latitudeNorth, 52.5, 1e-12);
  EXPECT_NEAR(zones[0].longitudeEast, 13 + 22 / 60.0, 1e-12);
  // +404251-0740023: 40 42' 51" N, 74 0' 23" W.
  EXPECT_NEAR(zones[3].latitudeNorth, 40 + 42 / 60.0 + 51 / 3600.0, 1e-12);
  EXPECT_NEAR(zones[3].longitudeEast, -(74 + 23 / 3600.0), 1e-12);
  const std::vector<CountryName> countries = parseCountryTable(kCountries);
  ASSERT_EQ(countries.size(), 4u);
  EXPECT_EQ(countries[2].code, "GB");
  EXPECT_EQ(countries[2].name, "Britain (UK)");
}

TEST(ZoneTable, APlaceTakesTheNearestZoneOfItsCountry) {
  const ZoneTables t = tables();
  struct Row {
    const char *name;
    const char *country;
    double latitude, longitude;
    const char *zone;
  } rows[] = {
      {"Hamburg", "Germany", 53.55, 9.99, "Europe/Berlin"},
      // Konstanz lies nearer Zurich than Berlin, and Busingen is German.
      {"Konstanz", "Germany", 47.66, 9.18, "Europe/Zurich"},
      // Passau lies nearest Vienna, which is no zone of Germany; of Germany's
      // zones Zurich's place (about 380 km) is nearer than Berlin's (440 km).
      {"Passau", "Germany", 48.57, 13.43, "Europe/Zurich"},
      {"Boston", "United States", 42.36, -71.06, "America/New_York"},
      {"Salt Lake City", "United States", 40.76, -111.89, "America/Denver"},
      // A country the lists do not name: the nearest zone of all.
      {"Bratislava", "Slovakia", 48.15, 17.11, "Europe/Vienna"},
  };
  for (const Row &r : rows)
    EXPECT_EQ(zoneOfPlace(t, r.country, r.latitude, r.longitude), std::optional<std::string>(r.zone)) << r.name;
  // The city table's own name of a country the database names otherwise.
  EXPECT_EQ(countryCode(t, "United Kingdom"), "GB");
  EXPECT_EQ(countryCode(t, "Atlantis"), "");
  EXPECT_FALSE(zoneOfPlace(ZoneTables{}, "Germany", 52, 13));
}

// The system's tz lists (the tzdata package) and the shipped city table:
// every country of the table has a zone, and the cities below get the zone
// their clocks keep.
TEST(ZoneTable, TheSystemListsKnowEveryCountryOfTheCityTable) {
  const std::optional<ZoneTables> t = readZoneTables(kTzDataFolder);
  ASSERT_TRUE(t) << "the tzdata package is missing";
  const CityTable cities = readCityTableFile(std::string(KORVANE_SOURCE_DIR) + "/data/cities.txt");
  ASSERT_FALSE(cities.rows.empty());
  std::set<std::string> countries;
  for (const CityEntry &row : cities.rows)
    countries.insert(row.country);
  for (const std::string &country : countries) {
    const std::string code = countryCode(*t, country);
    ASSERT_FALSE(code.empty()) << country;
    bool listed = false;
    for (const ListedZone &z : t->zones)
      for (const std::string &c : z.countries)
        listed = listed || c == code;
    EXPECT_TRUE(listed) << country << " " << code;
  }
  struct Row {
    const char *country, *city, *zone;
  } rows[] = {
      {"Germany", "Berlin", "Europe/Berlin"},       {"Australia", "Sydney", "Australia/Sydney"},
      {"India", "New Delhi", "Asia/Kolkata"},       {"Nepal", "Kathmandu", "Asia/Kathmandu"},
      {"Canada", "St. John's", "America/St_Johns"}, {"Australia", "Brisbane", "Australia/Brisbane"},
      {"Russia", "Dubna", "Europe/Moscow"},         {"United Kingdom", "London", "Europe/London"},
  };
  for (const Row &r : rows) {
    const CityEntry *row = nullptr;
    for (const CityEntry &c : cities.rows)
      if (c.country == r.country && c.city == r.city)
        row = &c;
    ASSERT_NE(row, nullptr) << r.city;
    const double lat = parseCityCoordinate(row->latitude)->value();
    const double lonWest = parseCityCoordinate(row->longitude)->value();
    EXPECT_EQ(zoneOfPlace(*t, row->country, lat, -lonWest), std::optional<std::string>(r.zone)) << r.city;
  }
}

// A list that is no plain file (a named pipe in the tz folder) is not read,
// and reading does not wait for a writer that never comes.
TEST(ZoneTable, AListThatIsNoFileIsRefusedWithoutWaiting) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korvane-zones-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char *name : {"zone1970.tab", "iso3166.tab"})
    ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
  EXPECT_EQ(readZoneTables(folder.string() + "/"), std::nullopt);
  std::filesystem::remove_all(folder);
}
