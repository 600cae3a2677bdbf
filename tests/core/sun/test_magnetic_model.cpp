// The magnetic field against the model's published test values. NOAA NCEI
// and the British Geological Survey publish two tables with the World
// Magnetic Model 2025 (December 2024):
// - the test-value file of the coefficient release, WMM2025_TestValues.txt
//   (also shipped as test/values.csv of the npm package geomagnetism 0.2.0):
//   date, height km, geodetic latitude, longitude; X, Y, Z in nT to six
//   decimals; declination and inclination to two decimals;
// - the model's test-value sheet, WMM2025testvalues.pdf, at 2025.0 and
//   2027.5, heights 0 and 100 km, at 80 N 0 E, 0 N 120 E and 80 S 240 E;
//   X, Y, Z to 0.1 nT and the declination to 0.01 degree. Its rows at
//   2025.0 on the ellipsoid (height 0) are the ones a site on the ground
//   sees.

#include "sun/date_time.h"
#include "sun/magnetic_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

struct TestValue {
  double year, heightKm, latitude, longitude;
  double x, y, z, inclination, declination;
};

constexpr TestValue kTestValues[] = {
    {2025.0, 28, 89, -121, -255.388723, -1482.460628, 56194.288771, 88.47, -99.77},
    {2025.0, 65, 43, 93, 24299.852822, 210.517066, 50037.923998, 64.10, 0.50},
    {2025.0, 66, 14, 143, 35003.441364, -116.624818, 7966.315182, 12.82, -0.19},
    {2025.5, 6, -36, -137, 23781.930678, 8786.698927, -32577.518648, -52.11, 20.28},
    {2025.5, 50, -70, -133, 9021.847823, 14001.865232, -51084.838301, -71.94, 57.21},
    {2026.0, 74, -57, 3, 13268.119649, -5498.179626, -23576.062921, -58.65, -22.51},
    {2026.0, 82, -64, 87, 2007.074870, -13829.362571, -53663.514288, -75.40, -81.74},
    {2027.0, 44, -43, -111, 20471.522067, 9245.505620, -29347.556906, -52.57, 24.31},
    {2028.0, 49, 20, 167, 30131.436134, 2689.876669, 15295.611788, 26.82, 5.10},
    {2028.5, 72, -62, 65, 6567.891205, -16150.440331, -44267.327811, -68.50, -67.87},
    {2029.5, 31, 13, -132, 27795.620707, 4421.061344, 17187.983590, 31.41, 9.04},
    {2029.5, 77, -18, 138, 31751.497580, 2472.257962, -34817.395113, -47.55, 4.45},
};

TEST(MagneticModel, MatchesThePublishedTestValues) {
  for (const TestValue &v : kTestValues) {
    SCOPED_TRACE(testing::Message() << v.year << " " << v.heightKm << " km " << v.latitude << " " << v.longitude);
    const auto f = magneticField(v.latitude, v.longitude, v.heightKm, v.year);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->north, v.x, 0.01);
    EXPECT_NEAR(f->east, v.y, 0.01);
    EXPECT_NEAR(f->down, v.z, 0.01);
    EXPECT_NEAR(f->declination, v.declination, 0.005 + 1e-9);
    EXPECT_NEAR(f->inclination, v.inclination, 0.005 + 1e-9);
    EXPECT_NEAR(f->total, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 0.01);
  }
}

// The published sheet's rows at 2025.0, height 0.
TEST(MagneticModel, MatchesThePublishedSheetOnTheEllipsoid) {
  struct SheetValue {
    double latitude, longitude;
    double x, y, z, declination;
  };
  const SheetValue rows[] = {
      {80, 0, 6521.6, 145.9, 54791.5, 1.28},
      {0, 120, 39677.8, -109.6, -10580.2, -0.16},
      {-80, 240, 6117.5, 15751.9, -52022.5, 68.78},
  };
  for (const SheetValue &v : rows) {
    SCOPED_TRACE(testing::Message() << v.latitude << " " << v.longitude);
    const auto f = magneticField(v.latitude, v.longitude, 0, 2025.0);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->north, v.x, 0.05 + 1e-6);
    EXPECT_NEAR(f->east, v.y, 0.05 + 1e-6);
    EXPECT_NEAR(f->down, v.z, 0.05 + 1e-6);
    EXPECT_NEAR(f->declination, v.declination, 0.005 + 1e-9);
  }
}

// The horizontal intensity at a site is the published sheet's X and Y put
// together, sqrt(X^2 + Y^2), on the ellipsoid; by it the model's zones: the
// blackout zone below 2000 nT, the caution zone below 6000 nT. 80 N 0 E
// (6523.2 nT) lies just outside them; the published row at 89 N 121 W
// (1504.3 nT, 28 km up) inside the blackout zone.
TEST(MagneticModel, HorizontalIntensityAndTheCompassZones) {
  const struct {
    double latitude, longitude, x, y;
  } rows[] = {{80, 0, 6521.6, 145.9}, {0, 120, 39677.8, -109.6}, {-80, 240, 6117.5, 15751.9}};
  for (const auto &v : rows) {
    SCOPED_TRACE(testing::Message() << v.latitude << " " << v.longitude);
    const auto h = magneticHorizontalIntensity(SiteLocation{v.latitude, v.longitude}, DateTime::fromCivil(2025, 1, 1));
    ASSERT_TRUE(h);
    EXPECT_NEAR(*h, std::hypot(v.x, v.y), 0.1);
    EXPECT_EQ(compassZone(*h), CompassZone::Usable);
  }
  const auto polar = magneticField(89, -121, 28, 2025.0);
  ASSERT_TRUE(polar);
  EXPECT_NEAR(polar->horizontal, std::hypot(-255.388723, -1482.460628), 0.01);
  EXPECT_EQ(compassZone(polar->horizontal), CompassZone::Blackout);

  EXPECT_EQ(compassZone(1999.9), CompassZone::Blackout);
  EXPECT_EQ(compassZone(2000), CompassZone::Caution);
  EXPECT_EQ(compassZone(5999.9), CompassZone::Caution);
  EXPECT_EQ(compassZone(6000), CompassZone::Usable);

  // None where the field is none.
  EXPECT_FALSE(magneticHorizontalIntensity(SiteLocation{90, 0}, DateTime::fromCivil(2026, 1, 1)));
  EXPECT_FALSE(magneticHorizontalIntensity(SiteLocation{56.77, 37.13}, DateTime::fromCivil(2030, 1, 1)));
}

TEST(MagneticModel, NoValueOutsideTheModelYearsOrAtAPole) {
  EXPECT_FALSE(magneticField(56.77, 37.13, 0, 2024.9999));
  EXPECT_TRUE(magneticField(56.77, 37.13, 0, 2025.0));
  EXPECT_TRUE(magneticField(56.77, 37.13, 0, 2029.9999));
  EXPECT_FALSE(magneticField(56.77, 37.13, 0, 2030.0));
  EXPECT_FALSE(magneticField(90, 0, 0, 2026.0));
  EXPECT_FALSE(magneticField(-90, 0, 0, 2026.0));

  const SiteLocation site{56.0 + 46.0 / 60, 37.0 + 8.0 / 60};
  EXPECT_FALSE(magneticDeclination(site, DateTime::fromCivil(2024, 12, 31)));
  EXPECT_TRUE(magneticDeclination(site, DateTime::fromCivil(2025, 1, 1)));
  EXPECT_TRUE(magneticDeclination(site, DateTime::fromCivil(2029, 12, 31).plusDays(0.999)));
  EXPECT_FALSE(magneticDeclination(site, DateTime::fromCivil(2030, 1, 1)));
}

TEST(MagneticModel, DecimalYearCountsTheDaysOfTheYear) {
  EXPECT_DOUBLE_EQ(decimalYear(DateTime::fromCivil(2025, 1, 1)), 2025.0);
  EXPECT_DOUBLE_EQ(decimalYear(DateTime::fromCivil(2025, 7, 2).plusDays(0.5)), 2025.5); // day 183 of 365, noon
  EXPECT_DOUBLE_EQ(decimalYear(DateTime::fromCivil(2028, 7, 2)), 2028.5);               // day 184 of 366
}

TEST(MagneticModel, DeclinationAtASiteOnADateIsTheFieldOnTheEllipsoid) {
  const SiteLocation site{-33.0, 109.0};
  const auto field = magneticField(-33.0, 109.0, 0, 2027.0);
  ASSERT_TRUE(field);
  const auto declination = magneticDeclination(site, DateTime::fromCivil(2027, 1, 1));
  ASSERT_TRUE(declination);
  EXPECT_DOUBLE_EQ(*declination, field->declination);
}

TEST(MagneticModel, CompassBearingSubtractsAnEastDeclination) {
  struct Case {
    double azimuth;
    double declination;
    double bearing;
  };
  const Case cases[] = {
      {181.35, 11.0, 170.35},  // east declination: the compass reads less
      {181.35, -4.25, 185.6},  // west declination: more
      {5.0, 10.0, 355.0},      // across north
      {-19.56, -25.0, 5.44},   // an azimuth counted west of north
      {359.999, -0.0004, 0.0}, // rounds up to a full turn: north
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.azimuth << " " << c.declination);
    const auto b = magneticAzimuth(c.azimuth, c.declination);
    ASSERT_TRUE(b);
    EXPECT_NEAR(*b, c.bearing, 1e-9);
  }
  EXPECT_FALSE(magneticAzimuth(181.35, std::nullopt));
}

} // namespace
} // namespace korvane
