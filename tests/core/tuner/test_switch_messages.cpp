// The messages beyond the DiSEqC 1.0 switch: the uncommitted switch, the tone
// burst and the single-cable channel change, byte for byte.

#include "glob_match.h"
#include "tuner/switch_messages.h"
#include "tuner/tune_dry_run.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

TEST(SwitchMessages, UncommittedPortsOneToSixteen) {
  // DiSEqC 1.1 "Write N1" (command 39): the data byte is F0 plus the port's
  // four switch bits, port 1 all clear, port 16 all set.
  EXPECT_EQ(hexBytes(uncommittedSwitchMessage(1, false)), "E0 10 39 F0");
  EXPECT_EQ(hexBytes(uncommittedSwitchMessage(16, false)), "E0 10 39 FF");
  EXPECT_EQ(hexBytes(uncommittedSwitchMessage(7, true)), "E1 10 39 F6");
  EXPECT_TRUE(uncommittedSwitchMessage(0, false).empty());
  EXPECT_TRUE(uncommittedSwitchMessage(17, false).empty());
}

TEST(SwitchMessages, ToneBurstIsOneByteAOrB) {
  EXPECT_EQ(toneBurstMessage(ToneBurst::A), DiSEqCMessage{0x00});
  EXPECT_EQ(toneBurstMessage(ToneBurst::B), DiSEqCMessage{0x01});
  EXPECT_TRUE(toneBurstMessage(ToneBurst::None).empty());
}

struct CableRow {
  const char *name;
  SingleCableSettings settings;
  int64_t ifKhz;
  bool horizontal, highBand;
  const char *command;
  int64_t tunedKhz;
};

SingleCableSettings cable(SingleCable standard, int band, int mhz, int position, std::optional<int> pin = {}) {
  return {standard, band, mhz, position, pin};
}

// Worked by hand from the standards' formulas (switch_messages.h), in MHz.
const CableRow kCableRows[] = {
    // 11362 H, low band (IF 11362 - 9750 = 1612), user band 1 at 1210, A:
    // T = floor((1612 + 2 + 1210) / 4) - 350 = 706 - 350 = 356 = 0x164;
    // D1 = 0 | 0 | H 08 | 0 | 1 = 09; tuned 706 * 4 - 1612 = 1212.
    {"en50494_11362h", cable(SingleCable::EN50494, 1, 1210, 1), 1612000, true, false, "E0 10 5A 09 64", 1212000},
    // 12515 H, high band (IF 12515 - 10600 = 1915), user band 2 at 1400, B:
    // T = floor(3317 / 4) - 350 = 479 = 0x1DF; D1 = 20 | 10 | 08 | 04 | 1 =
    // 3D; tuned 829 * 4 - 1915 = 1401.
    {"en50494_band2_b_high", cable(SingleCable::EN50494, 2, 1400, 2), 1915000, true, true, "E0 10 5A 3D DF", 1401000},
    // 10729 V low (IF 979), user band 8 at 2096, A, PIN 42 (2A):
    // T = floor(3077 / 4) - 350 = 419 = 0x1A3; D1 = E0 | 1 = E1; tuned
    // 769 * 4 - 979 = 2097.
    {"en50494_pin", cable(SingleCable::EN50494, 8, 2096, 1, 42), 979000, false, false, "E0 10 5C E1 A3 2A", 2097000},
    // C band 3800 H (IF 5150 - 3800 = 1350), user band 4 at 1632:
    // T = floor(2984 / 4) - 350 = 396 = 0x18C; D1 = 60 | 08 | 1 = 69; tuned
    // 746 * 4 - 1350 = 1634.
    {"en50494_c_band", cable(SingleCable::EN50494, 4, 1632, 1), 1350000, true, false, "E0 10 5A 69 8C", 1634000},
    // An oscillator half a MHz off: IF 1611.5, T = floor(2823.5 / 4) - 350 =
    // 355 = 0x163; tuned 705 * 4 - 1611.5 = 1208.5.
    {"en50494_half_mhz", cable(SingleCable::EN50494, 1, 1210, 1), 1611500, true, false, "E0 10 5A 09 63", 1208500},
    // EN 50607, 11362 H low (IF 1612), user band 1 at 1210, position 1:
    // T = 1612 - 100 = 1512 = 0x5E8; D1 = 0 | 5 = 05; D3 = 0 | H 2 | 0 = 02.
    {"en50607_11362h", cable(SingleCable::EN50607, 1, 1210, 1), 1612000, true, false, "70 05 E8 02", 1210000},
    // 12515 H high (IF 1915), user band 12 at 1600, position 2, PIN 7:
    // T = 1815 = 0x717; D1 = 11 << 3 | 7 = 5F; D3 = 1 << 2 | 2 | 1 = 07.
    {"en50607_pin_high", cable(SingleCable::EN50607, 12, 1600, 2, 7), 1915000, true, true, "71 5F 17 07 07", 1600000},
    // 10744 V low (IF 994), user band 32 at 2040, position 64:
    // T = 894 = 0x37E; D1 = 31 << 3 | 3 = FB; D3 = 63 << 2 = FC.
    {"en50607_last_band_and_position", cable(SingleCable::EN50607, 32, 2040, 64), 994000, false, false, "70 FB 7E FC",
     2040000},
    // IF 1611.5 rounds to the even 1612: T = 1512, as for 1612.
    {"en50607_half_mhz_to_even", cable(SingleCable::EN50607, 1, 1210, 1), 1611500, true, false, "70 05 E8 02", 1210000},
};

void PrintTo(const CableRow &r, std::ostream *os) { *os << r.name; }

class SingleCableTable : public ::testing::TestWithParam<CableRow> {};

TEST_P(SingleCableTable, CommandAndTunedFrequency) {
  const CableRow &r = GetParam();
  const auto tune = singleCableTune(r.settings, r.ifKhz, r.horizontal, r.highBand);
  ASSERT_TRUE(tune) << tune.error;
  EXPECT_EQ(hexBytes(tune->command), r.command);
  EXPECT_EQ(tune->tunedKhz, r.tunedKhz);
}

INSTANTIATE_TEST_SUITE_P(Cable, SingleCableTable, ::testing::ValuesIn(kCableRows),
                         [](const ::testing::TestParamInfo<CableRow> &p) { return std::string(p.param.name); });

TEST(SingleCable, RefusesWhatTheCommandCannotCarry) {
  struct Case {
    SingleCableSettings settings;
    int64_t ifKhz;
    const char *error;
  } cases[] = {
      // IF 11000 (a circular LNB's low band has no oscillator): T = 2703.
      {cable(SingleCable::EN50494, 1, 1210, 1), 11000000, "EN 50494 cannot reach*(T = 2703, 0 to 1023)"},
      // IF 100 with a user band at 950: T = floor(1052 / 4) - 350 = -87.
      {cable(SingleCable::EN50494, 1, 950, 1), 100000, "*(T = -87, 0 to 1023)"},
      {cable(SingleCable::EN50607, 1, 1210, 1), 11000000, "EN 50607 cannot reach*(T = 10900, 0 to 2047)"},
      {cable(SingleCable::EN50607, 1, 1210, 1), 50000, "*(T = -50, 0 to 2047)"},
      {cable(SingleCable::EN50494, 0, 1210, 1), 1612000, "User band 0 lies outside 1 to 8"},
      {cable(SingleCable::EN50494, 9, 1210, 1), 1612000, "User band 9 lies outside 1 to 8"},
      {cable(SingleCable::EN50607, 33, 1210, 1), 1612000, "User band 33 lies outside 1 to 32"},
      {cable(SingleCable::EN50494, 1, 1210, 3), 1612000, "Position 3 is neither A (1) nor B (2)"},
      {cable(SingleCable::EN50607, 1, 1210, 65), 1612000, "Position 65 lies outside 1 to 64"},
      {cable(SingleCable::EN50607, 1, 1210, 0), 1612000, "Position 0 lies outside 1 to 64"},
      {cable(SingleCable::EN50494, 1, 1210, 1, 256), 1612000, "PIN 256 lies outside 0 to 255"},
      {cable(SingleCable::EN50607, 1, 1210, 1, -1), 1612000, "PIN -1 lies outside 0 to 255"},
      {cable(SingleCable::EN50494, 1, 900, 1), 1612000, "The user band frequency 900 MHz lies outside 950 to 2150 MHz"},
  };
  for (const Case &c : cases) {
    const auto tune = singleCableTune(c.settings, c.ifKhz, false, false);
    EXPECT_FALSE(tune) << c.error;
    EXPECT_TRUE(test::globMatch(c.error, tune.error.c_str())) << tune.error;
  }
}

} // namespace
