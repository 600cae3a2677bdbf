// The motor commands: the DiSEqC 1.2 positioner's messages and the USALS
// angle in its two bytes.

#include "tuner/positioner.h"
#include "tuner/tune_dry_run.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

struct MotorRow {
  const char *name;
  MotorCommand command;
  const char *bytes;
};

MotorCommand act(MotorAction action, int number = 0) { return {action, number, 0, kDefaultMotorLimitDeg}; }
MotorCommand angle(double degrees, double limit = kDefaultMotorLimitDeg) {
  return {MotorAction::GotoAngle, 0, degrees, limit};
}

// The positioner's commands at address 31 (DiSEqC 1.2): halt 60, limits off
// 63, east and west limits 66 and 67, limits on 6A 00, drive east 68 and west
// 69 with 00 for "until halted" or 256 - n for n steps, store 6A n, go to 6B
// n, recalculate 6F. USALS (6E): E or D, the whole degrees, the tenths in
// sixteenths; the angles are those of the motor-angle table (Berlin to 19.2 E
// 6.4 east: 06 and .4 = 6/16, E0 66; to 30 W 47.3 west: 2F and .3 = 5/16,
// D2 F5).
const MotorRow kRows[] = {
    {"halt", act(MotorAction::Halt), "E0 31 60"},
    {"limits_off", act(MotorAction::LimitsOff), "E0 31 63"},
    {"east_limit", act(MotorAction::SetEastLimit), "E0 31 66"},
    {"west_limit", act(MotorAction::SetWestLimit), "E0 31 67"},
    {"limits_on", act(MotorAction::LimitsOn), "E0 31 6A 00"},
    {"drive_east", act(MotorAction::DriveEast), "E0 31 68 00"},
    {"drive_west", act(MotorAction::DriveWest), "E0 31 69 00"},
    {"one_step_east", act(MotorAction::DriveEast, 1), "E0 31 68 FF"},
    {"ten_steps_west", act(MotorAction::DriveWest, 10), "E0 31 69 F6"},
    {"most_steps_west", act(MotorAction::DriveWest, 128), "E0 31 69 80"},
    {"store_1", act(MotorAction::Store, 1), "E0 31 6A 01"},
    {"store_255", act(MotorAction::Store, 255), "E0 31 6A FF"},
    {"goto_reference", act(MotorAction::Goto, 0), "E0 31 6B 00"},
    {"goto_12", act(MotorAction::Goto, 12), "E0 31 6B 0C"},
    {"recalculate", act(MotorAction::Recalculate), "E0 31 6F"},
    {"berlin_19_2e", angle(6.3811), "E0 31 6E E0 66"},
    {"berlin_13e", angle(-0.4461), "E0 31 6E D0 06"},
    {"berlin_28_2e", angle(16.2729), "E0 31 6E E1 05"},
    {"berlin_30w", angle(-47.2824), "E0 31 6E D2 F5"},
    {"moscow_75e", angle(40.5552), "E0 31 6E E2 8A"},
    {"sydney_122_2e", angle(-32.9235), "E0 31 6E D2 0E"},
    {"new_york_58w", angle(18.0409), "E0 31 6E E1 20"},
    {"new_york_101w", angle(-30.3113), "E0 31 6E D1 E5"},
    {"straight_ahead", angle(0.0), "E0 31 6E E0 00"},
    {"a_hair_west_is_zero", angle(-0.04), "E0 31 6E E0 00"},
    // .9 is the last sixteenth, E; 75.05 rounds to the even 75.0 (4B, 0).
    {"tenths_nine", angle(-12.9), "E0 31 6E D0 CE"},
    {"at_the_limit", angle(75.05), "E0 31 6E E4 B0"},
};

void PrintTo(const MotorRow &r, std::ostream *os) { *os << r.name; }

class MotorTable : public ::testing::TestWithParam<MotorRow> {};

TEST_P(MotorTable, MessageBytes) {
  const auto m = motorMessage(GetParam().command);
  ASSERT_TRUE(m) << m.error;
  EXPECT_EQ(hexBytes(*m), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Motor, MotorTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<MotorRow> &p) { return std::string(p.param.name); });

TEST(Motor, RefusesNumbersOutOfRangeAndAnglesBeyondTheLimit) {
  const struct {
    MotorCommand command;
    const char *error;
  } cases[] = {
      {act(MotorAction::DriveEast, 129), "A drive of 129 lies outside 0 to 128"},
      {act(MotorAction::DriveWest, -1), "A drive of -1 lies outside 0 to 128"},
      {act(MotorAction::Store, 0), "Position 0 lies outside 1 to 255"},
      {act(MotorAction::Store, 256), "Position 256 lies outside 1 to 255"},
      {act(MotorAction::Goto, -1), "Position -1 lies outside 0 to 255"},
      {act(MotorAction::Goto, 256), "Position 256 lies outside 0 to 255"},
      {angle(75.06), "The motor would turn 75.1 degrees east, beyond its limit of 75.0 degrees"},
      {angle(-47.2824, 45), "The motor would turn 47.3 degrees west, beyond its limit of 45.0 degrees"},
      {angle(std::nan("")), "The motor angle is not a number"},
  };
  for (const auto &c : cases) {
    const auto m = motorMessage(c.command);
    EXPECT_FALSE(m) << c.error;
    EXPECT_EQ(m.error, c.error);
  }
}

TEST(Motor, TravelTimeFromTheAngleAndTheRate) {
  // 6.4 degrees at 1.5 and 2.4 degrees a second; 47.3 west to 6.4 east.
  EXPECT_NEAR(motorTravelSeconds(0, 6.4, kMotorRateAt13V), 4.2667, 1e-4);
  EXPECT_NEAR(motorTravelSeconds(0, 6.4, kMotorRateAt18V), 2.6667, 1e-4);
  EXPECT_NEAR(motorTravelSeconds(-47.3, 6.4, 1.5), 35.8, 1e-9);
  EXPECT_EQ(motorTravelSeconds(0, 6.4, 0), 0);
}

} // namespace
