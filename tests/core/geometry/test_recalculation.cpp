// The recalculation cycle over the whole catalogue.

#include "common/numbers.h"
#include "geometry/recalculation.h"
#include "sun/date_time.h"
#include "sun/sun_azimuth_time.h"
#include "tests/core/sun/sun_test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace korvane;

namespace {

// 17 March 2009, 12:43:30 local, zone +3.
RecalculationInput defaultSite() {
  RecalculationInput in;
  in.date = DateTime::fromCivil(2009, 3, 17);
  in.localTimeOfDay = timeValue(12, 43, 30);
  in.zoneField = 3;
  return in;
}

} // namespace

TEST(Recalculation, FillsEveryRowAndTheSunValues) {
  SatelliteCatalogue catalogue;
  auto sun = std::make_unique<SunTime>(DateTime::fromCivil(2009, 3, 17), [](DateTime) { return -180; });
  const RecalculationResult r = recalculate(catalogue, *sun, defaultSite());

  const SatelliteEntry &w4 = catalogue.row(20); // 36.0 E
  EXPECT_EQ(w4.cell(kAzimuthCell), "181.35");
  EXPECT_EQ(w4.cell(kElevationCell), "25.37");
  EXPECT_EQ(w4.cell(kRotationCell), "-0.74");
  const SatelliteEntry &abs1 = catalogue.row(41); // 75.0 E
  EXPECT_EQ(abs1.cell(kAzimuthCell), "137.09");
  EXPECT_EQ(abs1.cell(kRotationCell), "21.91");

  ASSERT_TRUE(r.sunrise && r.sunset);
  EXPECT_NEAR(*r.sunrise * 86400, 6 * 3600 + 41 * 60 + 49.4, 0.06);
  EXPECT_NEAR(*r.sunset * 86400, 18 * 3600 + 38 * 60 + 56.9, 0.06);
  EXPECT_NEAR(static_cast<double>(r.sunAzimuth), 181.08, 0.005);
  EXPECT_NEAR(static_cast<double>(*r.sunriseAzimuth), 91.12, 0.005);
  EXPECT_NEAR(static_cast<double>(*r.sunsetAzimuth), 269.22, 0.005);

  // Every row's sun time is the search's answer for its rounded azimuth.
  const SiteLocation site = siteLocation(defaultSite().site);
  for (const SatelliteEntry &row : catalogue.rows()) {
    const auto at = sunAzimuthTime(std::stold(row.cell(kAzimuthCell)), DateTime::fromCivil(2009, 3, 17), site, 3);
    EXPECT_EQ(row.cell(kSunTimeCell), at ? sunTimeCellText(*at) : "") << row.name;
  }
}

namespace {

// A site, day (1950 to 2050) and zone field (quarter hours from -12 to +14)
// drawn at random, as the fields could hold them.
RecalculationInput randomInput(std::mt19937 &rng) {
  std::uniform_int_distribution<int> latitude(0, 89), longitude(0, 179), minutes(0, 59), quarters(-48, 56), coin(0, 1);
  std::uniform_int_distribution<int> day(static_cast<int>(dateValue(1950, 1, 1)),
                                         static_cast<int>(dateValue(2050, 1, 1)));
  RecalculationInput in;
  in.site = {static_cast<double>(latitude(rng)),  static_cast<double>(minutes(rng)), coin(rng) == 1,
             static_cast<double>(longitude(rng)), static_cast<double>(minutes(rng)), coin(rng) == 1};
  in.date = DateTime::fromDays(day(rng));
  in.zoneField = quarters(rng) / 4.0L;
  return in;
}

} // namespace

// Every sun-time cell is the plain minute scan's answer for the row's
// azimuth, on random sites, days and zones as the fields give them (in
// quarter hours from -12 to +14).
TEST(Recalculation, SunTimeCellsEqualThePlainScanOnRandomSites) {
  std::mt19937 rng(4);
  SatelliteCatalogue catalogue;
  for (int n = 0; n < 200; ++n) {
    RecalculationInput in = randomInput(rng);
    SunTime sun(in.date, [](DateTime) { return 0; });
    const RecalculationResult r = recalculate(catalogue, sun, in);
    const sun_test::DirectSunDay direct(in.date.days(), r.site, r.zone);
    for (const SatelliteEntry &row : catalogue.rows()) {
      const auto at = direct.azimuthTime(std::stod(row.cell(kAzimuthCell)));
      ASSERT_EQ(row.cell(kSunTimeCell), at ? sunTimeCellText(*at) : "")
          << row.name << " at " << in.site.latitudeDegrees << ":" << in.site.latitudeMinutes
          << (in.site.south ? "S " : "N ") << in.site.longitudeDegrees << ":" << in.site.longitudeMinutes
          << (in.site.west ? "W" : "E") << " zone " << r.zone << " day " << in.date.days();
    }
  }
}

// Sunrise and sunset where the clocks keep a zone of half or three quarters
// of an hour, against the times published for the day (whole minutes, upper
// limb on the horizon with refraction):
//  - New Delhi, 21 June 2006, India +5:30: 05:24 and 19:22 (Nehru
//    Planetarium, reported by PTI in The Hindu, 20 June 2006);
//  - Kathmandu, 21 June 2019, Nepal +5:45: 05:09 and 19:03 (the Weather
//    Forecasting Division of Nepal's Department of Hydrology and
//    Meteorology, reported by thahakhabar.com on that Friday);
//  - St. John's, Newfoundland, 15 December 2021, standard time -3:30: 07:42
//    and 16:09 (timeanddate.com, reported by narcity.com, 26 November 2021).
// A zone taken as a whole hour puts every time half an hour or more off.
TEST(Recalculation, SunriseAndSunsetInQuarterHourZonesMatchTheAlmanacs) {
  struct Row {
    const char *name;
    SiteFields site;
    int year, month, day;
    long double zone;
    int riseH, riseM, setH, setM;
  } rows[] = {
      {"New Delhi", {28, 38, false, 77, 13, false}, 2006, 6, 21, 5.5L, 5, 24, 19, 22},
      {"Kathmandu", {27, 42, false, 85, 19, false}, 2019, 6, 21, 5.75L, 5, 9, 19, 3},
      {"St. John's", {47, 34, false, 52, 43, true}, 2021, 12, 15, -3.5L, 7, 42, 16, 9},
  };
  SatelliteCatalogue catalogue;
  for (const Row &r : rows) {
    RecalculationInput in;
    in.site = r.site;
    in.date = DateTime::fromCivil(r.year, r.month, r.day);
    in.localTimeOfDay = timeValue(12, 0, 0);
    in.zoneField = r.zone;
    SunTime sun(in.date, [](DateTime) { return 0; });
    const RecalculationResult result = recalculate(catalogue, sun, in);
    ASSERT_TRUE(result.sunrise && result.sunset) << r.name;
    EXPECT_NEAR(*result.sunrise * 86400, r.riseH * 3600 + r.riseM * 60, 60) << r.name;
    EXPECT_NEAR(*result.sunset * 86400, r.setH * 3600 + r.setM * 60, 60) << r.name;
  }
}

// The numbers a recalculation leaves on the rows are exactly the values their
// cells show, read back with the user's separator, and the sun minute is the
// one the sun-time cell names: on random sites, days, zones and separators.
TEST(Recalculation, RowNumbersAreWhatTheCellsShow) {
  std::mt19937 rng(15);
  SatelliteCatalogue catalogue;
  for (int n = 0; n < 40; ++n) {
    RecalculationInput in = randomInput(rng);
    in.separator = std::uniform_int_distribution<int>(0, 1)(rng) == 1 ? ',' : '.';
    SunTime sun(in.date, [](DateTime) { return 0; });
    recalculate(catalogue, sun, in);
    for (const SatelliteEntry &row : catalogue.rows()) {
      const std::pair<int, long double> angles[] = {{kAzimuthCell, row.angles.azimuth},
                                                    {kElevationCell, row.angles.elevation},
                                                    {kRotationCell, row.angles.rotation}};
      for (const auto &[cell, number] : angles) {
        long double shown = 0;
        ASSERT_TRUE(parseNumber(row.cell(cell, in.separator), shown, in.separator)) << row.name;
        ASSERT_EQ(number, shown) << row.name << " cell " << cell << " " << row.cell(cell, in.separator);
      }
      ASSERT_EQ(row.cell(kSunTimeCell), row.angles.sunMinute ? sunTimeCellText(*row.angles.sunTimeOfDay()) : "")
          << row.name;
    }
  }
  // The default site's 36.0 E row, worked by hand in the look-angle tests.
  SunTime sun(DateTime::fromCivil(2009, 3, 17), [](DateTime) { return -180; });
  recalculate(catalogue, sun, defaultSite());
  const RowAngles &w4 = catalogue.row(20).angles;
  EXPECT_EQ(w4.azimuth, 181.35L);
  EXPECT_EQ(w4.elevation, 25.37L);
  EXPECT_EQ(w4.rotation, -0.74L);
}

TEST(Recalculation, SouthernSiteUsesTheSelectorAndTheMendedSearch) {
  SatelliteCatalogue catalogue;
  RecalculationInput in = defaultSite();
  in.site = {33, 52, true, 151, 12, false};
  in.zoneField = 10;
  auto sun = std::make_unique<SunTime>(in.date, [](DateTime) { return -600; });
  recalculate(catalogue, *sun, in);
  const SatelliteEntry &optus = catalogue.row(85); // 156.0 E
  EXPECT_EQ(optus.cell(kAzimuthCell), "8.57");
  EXPECT_EQ(optus.cell(kSunTimeCell), "11:45");
  EXPECT_EQ(catalogue.row(78).cell(kAzimuthCell), "-19.56"); // 140.0 E, no wrap
}

TEST(Recalculation, PolarNightHasNoSunriseOrSunset) {
  SatelliteCatalogue catalogue;
  RecalculationInput in = defaultSite();
  in.site = {80, 0, false, 20, 0, false};
  in.date = DateTime::fromCivil(2009, 12, 21);
  auto sun = std::make_unique<SunTime>(in.date, [](DateTime) { return -180; });
  const RecalculationResult r = recalculate(catalogue, *sun, in);
  EXPECT_FALSE(r.sunrise);
  EXPECT_FALSE(r.sunset);
  EXPECT_FALSE(r.sunriseAzimuth);
}

TEST(Recalculation, SunTimeCellText) {
  EXPECT_EQ(sunTimeCellText(0), "0:00");
  EXPECT_EQ(sunTimeCellText(timeValue(0, 23, 0)), "0:23");
  EXPECT_EQ(sunTimeCellText(timeValue(12, 39, 0)), "12:39");
  EXPECT_EQ(sunTimeCellText(timeValue(23, 59, 59)), "23:59");
}
