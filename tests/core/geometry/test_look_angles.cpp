#include "common/numbers.h"
#include "geometry/catalogue_angles.h"
#include "geometry/look_angles.h"
#include "geometry/recalculation.h"
#include "geometry/satellite_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace korvane;

namespace {

const LookSite kDefaultSite{56 + 46 / 60.0L, 37 + 8 / 60.0L, false}; // 56:46 N 37:08 E
const LookSite kSydney{-(33 + 52 / 60.0L), 151 + 12 / 60.0L, true};  // 33:52 S 151:12 E

struct Case {
  const char *what;
  LookSite site;
  long double satellite;
  double azimuth, elevation, rotation;
};

void expectAngles(const Case &c) {
  const LookAngles a = lookAngles(c.site, c.satellite);
  EXPECT_EQ(a.azimuth, c.azimuth) << c.what;
  EXPECT_EQ(a.elevation, c.elevation) << c.what;
  EXPECT_EQ(a.rotation, c.rotation) << c.what;
}

} // namespace

TEST(LookAngles, MatchTheReferenceFigures) {
  const Case cases[] = {
      {"36.0 E from the default site", kDefaultSite, 36.0L, 181.35, 25.37, -0.74},
      {"75.0 E from the default site", kDefaultSite, 75.0L, 137.09, 17.33, 21.91},
      {"99.0 W from the default site", kDefaultSite, -99.0L, 131.03, -30.74, -24.42},
      {"156.0 E from Sydney", kSydney, 156.0L, 8.57, 50.29, -7.11},
      {"140.0 E from Sydney, no wrap", kSydney, 140.0L, -19.56, 48.83, 16.14},
  };
  for (const Case &c : cases)
    expectAngles(c);
}

TEST(LookAngles, AzimuthBranchFollowsTheSelectorNotTheSign) {
  LookSite typedNegative = kSydney;
  typedNegative.southSelector = false;
  EXPECT_EQ(satAzimuth(typedNegative, 140.0L), 160.44);
}

// Where a quotient of the formulas divides by zero, the result is the limit
// from the visible side (or the meridian's value); figures by hand.
TEST(LookAngles, DegenerateSitesAndPositionsHaveDefinedValues) {
  const LookSite equator{0, 0, false};
  const LookSite equatorSouth{0, 0, true};
  const LookSite north50{50, 0, false};
  const LookSite north45at13{45, 13, false};
  const LookSite pole{90, 0, false};
  const Case cases[] = {
      {"equator, 10 E", equator, 10, 90, 78.23, 90},
      {"equator, 10 W", equator, -10, 270, 78.23, 90},
      {"equator, overhead", equator, 0, 180, 90, 0},
      {"equator, 90 E", equator, 90, 90, -8.6, 90},
      {"equator under S, 10 E", equatorSouth, 10, 90, 78.23, 90},
      {"equator under S, overhead", equatorSouth, 0, 0, 90, 0},
      {"equator, beneath", equator, 180, 180, -90, 0},
      {"50 N, 90 W", north50, -90, 270, -8.6, -40},
      {"50 N, 90 E", north50, 90, 90, -8.6, 40},
      {"50 N 0 E, 270 E is 90 W", north50, 270, 270, -8.6, -40},
      {"45 N 13 E, on the meridian", north45at13, 13, 180, 38.17, 0},
      {"45 N 0 E, antimeridian", {45, 0, false}, 180, 180, -50.52, 0},
      {"pole, 10 E", pole, 10, 170, -8.6, 0},
      {"default site, own meridian", kDefaultSite, kDefaultSite.longitudeEast, 180, 25.38, 0},
  };
  for (const Case &c : cases)
    expectAngles(c);

  // The same cases as the fields give them: the site from degrees and
  // minutes, the position from degrees and tenths, so that the site and the
  // position are equal (or 90 degrees apart) only up to rounding. The window's
  // site in doubles and the recalculation's in extended precision agree.
  struct FieldCase {
    const char *what;
    SiteFields fields;
    const char *hemisphere, *degrees, *tenths;
    double azimuth, elevation, rotation;
  };
  const FieldCase fieldCases[] = {
      {"0:00N 4:48E, 4.8 E overhead", {0, 0, false, 4, 48, false}, "E", "4", "8", 180, 90, 0},
      {"0:00N 4:00E, 4.0 E overhead", {0, 0, false, 4, 0, false}, "E", "4", "0", 180, 90, 0},
      {"0:00S 4:48E, 4.8 E overhead", {0, 0, true, 4, 48, false}, "E", "4", "8", 0, 90, 0},
      {"4.8 typed as degrees, 4.8 E overhead", {0, 0, false, 4.8, 0, false}, "E", "4", "8", 180, 90, 0},
      {"0:00N 0:06W, 0.1 W overhead", {0, 0, false, 0, 6, true}, "W", "0", "1", 180, 90, 0},
      {"0:00N 175:12W, 4.8 E beneath", {0, 0, false, 175, 12, true}, "E", "4", "8", 180, -90, 0},
      {"56:46N 85:12W, 4.8 E 90 east", {56, 46, false, 85, 12, true}, "E", "4", "8", 90, -8.6, 33.23},
      {"56:46N 86:00W, 4.0 E 90 east", {56, 46, false, 86, 0, true}, "E", "4", "0", 90, -8.6, 33.23},
      {"56:46N 94:48E, 4.8 E 90 west", {56, 46, false, 94, 48, false}, "E", "4", "8", 270, -8.6, -33.23},
      {"56:46N 37:06E, 37.1 E on the meridian", {56, 46, false, 37, 6, false}, "E", "37", "1", 180, 25.38, 0},
      {"33:52S 151:12E, 151.2 E on the meridian", {33, 52, true, 151, 12, false}, "E", "151", "2", 0, 50.63, 0},
  };
  for (const FieldCase &c : fieldCases) {
    SatelliteEntry row;
    row.position = *OrbitalPosition::parse(std::string(c.degrees) + "." + c.tenths + c.hemisphere);
    RecalculationInput in;
    in.site = c.fields;
    const SiteLocation window = siteLocation(c.fields);
    for (const LookSite &site :
         {lookSite(in), LookSite{window.LatitudeNorth, window.LongitudeEast, c.fields.south}}) {
      const LookAngles a = lookAnglesOfRow(site, row);
      EXPECT_EQ(a.azimuth, c.azimuth) << c.what;
      EXPECT_EQ(a.elevation, c.elevation) << c.what;
      EXPECT_EQ(a.rotation, c.rotation) << c.what;
    }
  }

  for (long double lat : {-90.0L, -45.0L, 0.0L, 45.0L, 90.0L})
    for (long double offset : {-270.0L, -180.0L, -90.0L, 0.0L, 90.0L, 180.0L})
      for (bool south : {false, true}) {
        const LookAngles a = lookAngles({lat, 20, south}, 20 + offset);
        EXPECT_TRUE(std::isfinite(a.azimuth) && std::isfinite(a.elevation) && std::isfinite(a.rotation))
            << static_cast<double>(lat) << " " << static_cast<double>(offset);
        EXPECT_TRUE(a.rotation > -90 && a.rotation <= 90);
      }
}

TEST(LookAngles, RowsAndCellTexts) {
  const SatelliteCatalogue catalogue;
  const LookAngles abs1 = lookAnglesOfRow(kDefaultSite, catalogue.row(41));
  EXPECT_EQ(abs1.azimuth, 137.09);
  EXPECT_EQ(lookAnglesOfRow(kDefaultSite, catalogue.row(151)).elevation, -30.74); // 99.0 W

  const LookAngleCells dot = lookAngleCells(lookAngles(kDefaultSite, 36.0L), '.');
  EXPECT_EQ(dot.azimuth, "181.35");
  EXPECT_EQ(dot.elevation, "25.37");
  EXPECT_EQ(dot.rotation, "-0.74");
  const LookAngleCells comma = lookAngleCells({180, -3.5, 0}, ',');
  EXPECT_EQ(comma.azimuth, "180");
  EXPECT_EQ(comma.elevation, "-3,5");
  EXPECT_EQ(comma.rotation, "0");

  // The cells read as the general number text of the rounded angles, for
  // every hundredth from -360 to 360 and for numbers that are no hundredths.
  for (int n = -36000; n <= 36000; ++n) {
    const auto x = static_cast<double>(roundHundredths(n / 100.0L));
    ASSERT_EQ(lookAngleCells({x, x, x}, ',').azimuth, numberText(x, ',')) << n;
  }
  for (double x : {-0.0, 1.2345, -1e-7, 0.125, 1e15, 123456789012.34})
    EXPECT_EQ(lookAngleCells({x, x, x}, '.').elevation, numberText(x, '.')) << x;
}

TEST(LookAngles, RecalculationFillsEveryRowWhateverTheListOrder) {
  SatelliteCatalogue catalogue;
  catalogue.sortByHeader(0, '.'); // re-sorted by name: cells must still land on their own rows
  const std::vector<LookAngles> angles = applyLookAngles(catalogue, kDefaultSite);
  ASSERT_EQ(angles.size(), 180u);
  EXPECT_EQ(angles[41].rotation, 21.91);
  EXPECT_EQ(catalogue.row(41).cell(kAzimuthCell, ','), "137,09");
  EXPECT_EQ(catalogue.row(41).cell(kElevationCell, ','), "17,33");
  EXPECT_EQ(catalogue.row(41).cell(kRotationCell, ','), "21,91");
  EXPECT_EQ(catalogue.row(20).cell(kAzimuthCell, ','), "181,35");    // 36.0 E
  EXPECT_EQ(catalogue.row(151).cell(kElevationCell, ','), "-30,74"); // 99.0 W
}

// The catalogue's look angles all at once give exactly what the formulas give
// one by one, sign of zero included: on sites typed as degrees and minutes
// and on arbitrary ones, on the equator and at the poles, with a satellite on
// the site's meridian and 90 degrees away (where the exact formulas decide),
// and over a sweep of latitudes in whole minutes.
TEST(LookAngles, AllPositionsAtOnceAsEachAlone) {
  const SatelliteCatalogue catalogue;
  std::vector<long double> positions;
  for (const SatelliteEntry &row : catalogue.rows())
    positions.push_back(satellitePosition(row));
  std::vector<LookSite> sites{kDefaultSite,    kSydney,        {0, 13, false},     {0, 13, true},
                               {90, 0, false},  {-90, 0, true}, {45, 19.2L, false}, {45, 19.2L - 90, false},
                               {-10, 180, true}};
  for (int minutes = -5400; minutes <= 5400; minutes += 37)
    for (int longitude : {-17997, -4321, 0, 2228, 10799})
      sites.push_back({minutes / 60 + (minutes % 60) / 60.0L, longitude / 60 + (longitude % 60) / 60.0L, minutes < 0});
  std::vector<LookAngles> all(positions.size());
  for (const LookSite &site : sites) {
    lookAnglesOf(site, positions, all);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const LookAngles one = lookAngles(site, positions[i]);
      for (auto [a, b] : {std::pair{all[i].azimuth, one.azimuth}, std::pair{all[i].elevation, one.elevation},
                          std::pair{all[i].rotation, one.rotation}})
        ASSERT_TRUE(a == b && std::signbit(a) == std::signbit(b))
            << static_cast<double>(site.latitudeNorth) << " " << static_cast<double>(site.longitudeEast) << " "
            << static_cast<double>(positions[i]) << ": " << a << " / " << b;
    }
  }
}
