// The USALS motor angle of a polar mount for sites in both hemispheres and
// satellites east and west of them.
//
// Reference values come from a second formula, worked out apart from the
// code: the satellite's azimuth A and elevation e at the site (spherical
// earth, Re / Rc = 0.15126 as the look angles use), turned into the hour
// angle on the mount's axis by the horizontal-to-equatorial conversion
//   H = atan2(-cos e sin A, sin e cos(lat) - cos e sin(lat) cos A)
// (west positive, as astronomers count it; the table gives -H, east
// positive). Elevations are from the same working.

#include "geometry/motor_angle.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

struct AngleRow {
  const char *name;
  double lat, lon, satellite;
  double angle, elevation;
};

const AngleRow kRows[] = {
    // Berlin, 52.52 N 13.405 E: the satellites of its arc, east and west.
    {"berlin_19_2e", 52.52, 13.405, 19.2, 6.3811, 29.7064},
    {"berlin_13e_just_west", 52.52, 13.405, 13.0, -0.4461, 29.9478},
    {"berlin_28_2e", 52.52, 13.405, 28.2, 16.2729, 28.3903},
    {"berlin_30w", 52.52, 13.405, -30.0, -47.2824, 17.9634},
    // Moscow, 55.7558 N 37.6173 E.
    {"moscow_75e", 55.7558, 37.6173, 75.0, 40.5552, 18.3035},
    {"moscow_4_8e", 55.7558, 37.6173, 4.8, -35.6617, 20.0548},
    // Sydney, 33.8688 S 151.2093 E: east still turns east in the south.
    {"sydney_156e", -33.8688, 151.2093, 156.0, 5.4776, 50.2882},
    {"sydney_122_2e", -33.8688, 151.2093, 122.2, -32.9235, 39.9006},
    // New York, 40.7128 N 74.006 W.
    {"new_york_101w", 40.7128, -74.006, -101.0, -30.3113, 35.4039},
    {"new_york_58w", 40.7128, -74.006, -58.0, 18.0409, 40.1281},
    // On the equator the angle is larger than the longitude difference.
    {"equator_30e", 0, 0, 30.0, 34.9740, 55.0260},
    // 70 N: a satellite 65 degrees away lies just below the horizon.
    {"north_cape_40w", 70.0, 25.0, -40.0, -67.7444, -0.3889},
};

void PrintTo(const AngleRow &r, std::ostream *os) { *os << r.name; }

class MotorAngleTable : public ::testing::TestWithParam<AngleRow> {};

TEST_P(MotorAngleTable, AgreesWithTheHourAngleFromAzimuthAndElevation) {
  const AngleRow &r = GetParam();
  const MotorAngle a = usalsMotorAngle({r.lat, r.lon}, r.satellite);
  EXPECT_NEAR(a.degrees, r.angle, 0.0005);
  EXPECT_NEAR(a.elevation, r.elevation, 0.0005);
  EXPECT_EQ(a.visible(), r.elevation > 0);
}

INSTANTIATE_TEST_SUITE_P(Usals, MotorAngleTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<AngleRow> &p) { return std::string(p.param.name); });

TEST(MotorAngle, TheSatelliteOnTheSitesMeridianNeedsNoTurn) {
  EXPECT_DOUBLE_EQ(usalsMotorAngle({52.52, 13.0}, 13.0).degrees, 0.0);
  EXPECT_DOUBLE_EQ(usalsMotorAngle({-33.87, 151.2}, 151.2).degrees, 0.0);
}

} // namespace
