// The caption texts of a printed page: the site in degrees and minutes and in
// decimals, the zone, the moment and the satellite.

#include "geometry/satellite_catalogue.h"
#include "printout/page_caption.h"
#include "sun/date_time.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct SiteCase {
  const char *name;
  SiteFields fields;
  char separator;
  const char *expected;
};

// The decimals by hand: 46/60 = 0.76667, 8/60 = 0.13333, 52/60 = 0.86667.
const SiteCase kSites[] = {
    {"north_east", {56, 46, false, 37, 8, false}, '.', "56\u00b046' N 37\u00b008' E (56.7667, 37.1333)"},
    {"south_east", {33, 52, true, 151, 12, false}, '.', "33\u00b052' S 151\u00b012' E (-33.8667, 151.2000)"},
    {"west", {40, 42.5, false, 74, 0.5, true}, '.', "40\u00b042.5' N 74\u00b000.5' W (40.7083, -74.0083)"},
    // 59.999 minutes round to 60: the next whole degree.
    {"minutes_carry", {10, 59.999, false, 0, 0, false}, '.', "11\u00b000' N 0\u00b000' E (11.0000, 0.0000)"},
    {"equator_south_selector", {0, 0, true, 0, 0, true}, '.', "0\u00b000' N 0\u00b000' E (0.0000, 0.0000)"},
    {"comma", {56, 46.25, false, 37, 8, false}, ',', "56\u00b046,25' N 37\u00b008' E (56,7708; 37,1333)"},
};

class SiteCaption : public ::testing::TestWithParam<SiteCase> {};

TEST_P(SiteCaption, DegreesMinutesAndDecimals) {
  EXPECT_EQ(siteCaptionText(GetParam().fields, GetParam().separator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sites, SiteCaption, ::testing::ValuesIn(kSites),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(ZoneCaption, HoursAndMinutesEastOfUtc) {
  const std::pair<double, const char *> zones[] = {{0, "UTC"},        {3, "UTC+3"},       {-3.5, "UTC-3:30"},
                                                   {5.5, "UTC+5:30"}, {5.75, "UTC+5:45"}, {14, "UTC+14"},
                                                   {-12, "UTC-12"},   {-0.25, "UTC-0:15"}};
  for (const auto &[hours, text] : zones)
    EXPECT_EQ(zoneCaptionText(hours), text) << hours;
}

TEST(MomentCaption, DateTimeAndZone) {
  EXPECT_EQ(momentCaptionText(DateTime::fromCivil(2026, 3, 17), timeValue(12, 43, 30), 3), "2026-03-17 12:43:30 UTC+3");
  // Only the whole day of the date and the fraction of the time count.
  EXPECT_EQ(momentCaptionText(DateTime::fromCivil(2026, 12, 31).plusDays(0.7), 1 + timeValue(0, 0, 5), -3.5),
            "2026-12-31 00:00:05 UTC-3:30");
}

TEST(SatelliteCaption, NameAndPosition) {
  const SatelliteCatalogue catalogue;
  // Row 20 of the shipped catalogue, and a position west of Greenwich.
  EXPECT_EQ(satelliteCaptionText(catalogue.row(20)), "Eutelsat W4,Sesat 36.0E");
  for (const SatelliteEntry &row : catalogue.rows())
    if (row.cell(kHemisphereCell) == "W") {
      EXPECT_EQ(satelliteCaptionText(row),
                row.name + " " + row.cell(kDegreesCell) + "." + row.cell(kTenthsCell) + "W");
      break;
    }
}

} // namespace
} // namespace korvane
