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
    EXPECT_EQ(Latitude().withDegrees(r.v).degrees(), r.latitude);
    EXPECT_EQ(Longitude().withDegrees(r.v).degrees(), r.longitude);
  }
}

TEST(Angle, MinutesAndSecondsCarryThroughTheFoldingRule) {
  const Latitude lat = Latitude().withDegrees(10).withMinutes(75);
  EXPECT_EQ(lat.minutes(), 15);
  EXPECT_EQ(lat.degrees(), 11);

  const Latitude folded = lat.withDegrees(90).withMinutes(61); // 91 degrees fold to 1
  EXPECT_EQ(folded.degrees(), 1);
  EXPECT_EQ(folded.minutes(), 1);

  const Longitude lon = Longitude().withDegrees(10).withSeconds(3725); // 62' 5": 1 degree 2 minutes carried
  EXPECT_EQ(lon.seconds(), 5);
  EXPECT_EQ(lon.minutes(), 2);
  EXPECT_EQ(lon.degrees(), 11);

  // Deriving leaves the original as it was.
  EXPECT_EQ(lat.degrees(), 11);
  EXPECT_EQ(lat.minutes(), 15);
}

TEST(Angle, DecimalDegreesTruncateEachStepAndSetTheSign) {
  const Latitude lat = Latitude::fromDecimalDegrees(55.7522L);
  EXPECT_EQ(lat.degrees(), 55);
  EXPECT_EQ(lat.minutes(), 45);
  EXPECT_EQ(lat.seconds(), 7);
  EXPECT_EQ(lat.dir(), LatitudeDir::dNorth);
  EXPECT_EQ(lat.text(), "55\u00b045'07\" N");

  const Longitude east = Longitude::fromDecimalDegrees(37 + 8 / 60.0L); // east positive
  EXPECT_EQ(east.dir(), LongitudeDir::dEast);
  EXPECT_EQ(east.degrees(), 37);
  EXPECT_NEAR(static_cast<double>(east.decimalDegrees()), 37 + 8 / 60.0, 1.0 / 3600);
  const Longitude west = Longitude::fromDecimalDegrees(-(73 + 56 / 60.0L)); // west negative
  EXPECT_EQ(west.dir(), LongitudeDir::dWest);
  EXPECT_EQ(west.minutes(), 56);
  EXPECT_EQ(west.text(), "73\u00b056'00\" W");

  // An angle's own decimal degrees give the same angle back, second for second.
  EXPECT_EQ(Latitude::fromDecimalDegrees(lat.decimalDegrees()), lat);
  EXPECT_EQ(Longitude::fromDecimalDegrees(west.decimalDegrees()), west);
  EXPECT_EQ(Angle::fromDecimalDegrees(-1.5L).text(), "-1\u00b030'00\"");
}
