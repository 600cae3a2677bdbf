#include "sun/angle.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

struct DegreeRow {
  const char *name;
  int v;
  int latitude, longitude;
};

// Degrees fold by the kind's rule: latitude loses 90 while above 90, longitude
// loses 180 while above 180.
const DegreeRow kDegreeRows[] = {
    {"in range", 45, 45, 45},     {"latitude 90 stays", 90, 90, 90},
    {"just above 90", 91, 1, 91}, {"95", 95, 5, 95},
    {"180", 180, 90, 180},        {"181", 181, 1, 1},
    {"200", 200, 20, 20},         {"0", 0, 0, 0},
};

} // namespace

TEST(Angle, DegreesFoldByKind) {
  for (const DegreeRow &r : kDegreeRows) {
    SCOPED_TRACE(r.name);
    Latitude lat;
    Longitude lon;
    lat.setDegrees(static_cast<std::uint16_t>(r.v));
    lon.setDegrees(static_cast<std::uint16_t>(r.v));
    EXPECT_EQ(lat.degrees(), r.latitude);
    EXPECT_EQ(lon.degrees(), r.longitude);
  }
}

TEST(Angle, MinutesAndSecondsCarryThroughTheFoldingRule) {
  Latitude lat;
  lat.setDegrees(10);
  lat.setMinutes(75);
  EXPECT_EQ(lat.minutes(), 15);
  EXPECT_EQ(lat.degrees(), 11);

  lat.setDegrees(90);
  lat.setMinutes(61); // 91 degrees fold to 1
  EXPECT_EQ(lat.degrees(), 1);
  EXPECT_EQ(lat.minutes(), 1);

  Longitude lon;
  lon.setDegrees(10);
  lon.setSeconds(3725); // 62 minutes 5 seconds: 1 degree 2 minutes carried
  EXPECT_EQ(lon.seconds(), 5);
  EXPECT_EQ(lon.minutes(), 2);
  EXPECT_EQ(lon.degrees(), 11);
}

TEST(Angle, ChangeIsRaisedOnlyWhenAFieldChanges) {
  Latitude lat;
  int changes = 0;
  lat.setOnChange([&] { ++changes; });
  lat.setDegrees(0);
  lat.setDir(LatitudeDir::dNorth);
  EXPECT_EQ(changes, 0);
  lat.setDegrees(56);
  lat.setMinutes(46);
  lat.setDir(LatitudeDir::dSouth);
  EXPECT_EQ(changes, 3);
  lat.setMinutes(46);
  EXPECT_EQ(changes, 3);

  // Minutes that change while the carried degrees fold back to the same value
  // still count as a change (1 degree + 5400 minutes = 91 degrees = 1).
  lat.setDegrees(1);
  lat.setMinutes(30);
  changes = 0;
  lat.setMinutes(5400);
  EXPECT_EQ(lat.degrees(), 1);
  EXPECT_EQ(lat.minutes(), 0);
  EXPECT_EQ(changes, 1);
}

TEST(Angle, DecimalDegreesTruncateEachStepAndSetTheSign) {
  Latitude lat;
  lat.setDecimalDegrees(55.7522L);
  EXPECT_EQ(lat.degrees(), 55);
  EXPECT_EQ(lat.minutes(), 45);
  EXPECT_EQ(lat.seconds(), 7);
  EXPECT_EQ(lat.dir(), LatitudeDir::dNorth);

  Longitude lon;
  lon.setDecimalDegrees(37 + 8 / 60.0L); // east positive
  EXPECT_EQ(lon.dir(), LongitudeDir::dEast);
  EXPECT_EQ(lon.degrees(), 37);
  EXPECT_NEAR(static_cast<double>(lon.decimalDegrees()), 37 + 8 / 60.0, 1.0 / 3600);
  lon.setDecimalDegrees(-(73 + 56 / 60.0L)); // west negative
  EXPECT_EQ(lon.dir(), LongitudeDir::dWest);
  EXPECT_EQ(lon.minutes(), 56);

  Latitude copy;
  copy.assign(lat);
  EXPECT_EQ(copy.minutes(), 45);
  EXPECT_EQ(copy.seconds(), 7);
}
