// Lock, level and quality of the LinuxDVB plug-in from the fake frontend's
// statistics and older single-value reads. Expected percentages are worked by
// hand from the documented lines: -90..-20 dBm, 0..15 dB and 0..65535 onto
// 0..100, halves to even.

#include "linuxdvb_fixture.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Every status bit up to lock. kCarrierOnly below has signal and carrier but no lock, which gives
// the unlocked case.
constexpr uint32_t kLocked = FE_HAS_SIGNAL | FE_HAS_CARRIER | FE_HAS_VITERBI | FE_HAS_SYNC | FE_HAS_LOCK;
constexpr uint32_t kCarrierOnly = FE_HAS_SIGNAL | FE_HAS_CARRIER;
// Thousandths of a dB or dBm, as the driver reports them: dB(-48000) is -48 dBm.
constexpr FakeStat dB(int64_t thousandths) { return {FE_SCALE_DECIBEL, thousandths}; }
constexpr FakeStat relative(int64_t value) { return {FE_SCALE_RELATIVE, value}; }
// The driver has no value for this statistic, so the plug-in falls back to the older single-value
// reads.
constexpr FakeStat none() { return {FE_SCALE_NOT_AVAILABLE, 0}; }
// The cases expect the same fallback for a counter scale as for none.
constexpr FakeStat counter(int64_t value) { return {FE_SCALE_COUNTER, value}; }

TEST_F(LinuxDvbTest, LevelAndQualityFollowTheScaleTheDriverUses) {
  // One frontend state and the expected level, quality and return value. The return value is 1
  // when locked and 0 when not. The "nothing to read" case shows that -1 in the older reads gives
  // 0 and 0.
  struct Case {
    const char *name;
    uint32_t status;
    FakeStat signal, cnr;
    bool statsFail;
    int oldStrength, oldSnr;
    int level, quality, result;
  } cases[] = {
      // (-48 + 90) / 70 = 60 %; 10.5 / 15 = 70 %
      {"decibels", kLocked, dB(-48000), dB(10500), false, -1, -1, 60, 70, 1},
      {"decibels at the ends", kLocked, dB(-20000), dB(0), false, -1, -1, 100, 0, 1},
      {"decibels beyond the ends", kLocked, dB(-95000), dB(16000), false, -1, -1, 0, 100, 1},
      // -88.95 dBm is 1.5 %, 0.075 dB is 0.5 %: halves go to the even neighbour
      {"halves", kLocked, dB(-88950), dB(75), false, -1, -1, 2, 0, 1},
      // 32768 / 65535 = 50.0008 %, 49151 / 65535 = 74.9996 %
      {"relative", kLocked, relative(32768), relative(49151), false, -1, -1, 50, 75, 1},
      {"relative above the scale", kLocked, relative(70000), relative(65535), false, -1, -1, 100, 100, 1},
      // 13107 / 65535 = 20 %; 52428 / 65535 = 80.0 %
      {"not available: older reads", kLocked, none(), none(), false, 52428, 13107, 80, 20, 1},
      {"counter scale: older reads", kLocked, counter(5), counter(5), false, 52428, 13107, 80, 20, 1},
      {"statistics refused: older reads", kLocked, dB(-48000), dB(10500), true, 52428, 13107, 80, 20, 1},
      // An older SNR up to 400 is tenths of a dB: 12.0 / 15 = 80 %; 40.0 dB is
      // beyond the line's end; 401 is relative again: 401 / 65535 = 0.6 %
      {"older SNR in tenths of a dB", kLocked, none(), none(), false, -1, 120, 0, 80, 1},
      {"older SNR at the tenths' bound", kLocked, none(), none(), false, -1, 400, 0, 100, 1},
      {"older SNR above the bound: relative", kLocked, none(), none(), false, -1, 401, 0, 1, 1},
      {"older SNR of zero", kLocked, none(), none(), false, -1, 0, 0, 0, 1},
      {"one statistic missing", kLocked, dB(-48000), none(), false, 0, 13107, 60, 20, 1},
      {"nothing to read", kLocked, none(), none(), false, -1, -1, 0, 0, 1},
      {"not locked: level only", kCarrierOnly, dB(-48000), dB(10500), false, -1, -1, 60, 0, 0},
  };
  // The device is opened once. Each case then sets every fake field, so no case inherits an
  // earlier case's reading.
  open();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fake_.status = c.status;
    fake_.signal = c.signal;
    fake_.cnr = c.cnr;
    fake_.statsFail = c.statsFail;
    fake_.oldStrength = c.oldStrength;
    fake_.oldSnr = c.oldSnr;
    // 0xEE shows that the call wrote each byte, even where the expected value is 0.
    uint8_t level = 0xEE, quality = 0xEE;
    EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), c.result);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(quality, c.quality);
  }
}

// At first there are no statistics, so the older reads give level 100 (65535) and quality 0. Once
// statistics appear, they win over those same older reads.
TEST_F(LinuxDvbTest, StatisticsArrivingAfterLockReplaceTheOlderReads) {
  open();
  fake_.status = kLocked;
  fake_.oldStrength = 65535;
  fake_.oldSnr = 0;
  uint8_t level, quality;
  plugin_.DVBGetTunerStatus(&level, &quality);
  EXPECT_EQ(level, 100);
  EXPECT_EQ(quality, 0);
  fake_.signal = dB(-55000); // 35 / 70 = 50 %
  fake_.cnr = dB(3000);      // 3 / 15 = 20 %
  plugin_.DVBGetTunerStatus(&level, &quality);
  EXPECT_EQ(level, 50);
  EXPECT_EQ(quality, 20);
}

TEST_F(LinuxDvbTest, DetailsGiveStatusBitsAndTheDriversUnits) {
  open();
  fake_.status = kLocked;
  fake_.signal = dB(-48250);
  fake_.cnr = dB(10500);
  TSignalDetails d;
  // With no status call yet, the details read the frontend themselves.
  ASSERT_EQ(details_(&d), 1) << "no status read yet: the details read the frontend";
  EXPECT_EQ(d.Status, kLocked);
  EXPECT_EQ(d.Locked, 1);
  EXPECT_EQ(d.HasSignalDbm, 1);
  EXPECT_DOUBLE_EQ(d.SignalDbm, -48.25);
  EXPECT_EQ(d.HasCnrDb, 1);
  EXPECT_DOUBLE_EQ(d.CnrDb, 10.5);
  EXPECT_EQ(d.Level, 60); // 41.75 / 70 = 59.64 %
  EXPECT_EQ(d.Quality, 70);
  EXPECT_EQ(d.DeliverySystem, 0u) << "not tuned";

  // A status call with null pointers still takes a reading, and the details below report it.
  fake_.status = FE_HAS_SIGNAL;
  fake_.signal = relative(65535);
  fake_.cnr = none();
  plugin_.DVBGetTunerStatus(nullptr, nullptr);
  ASSERT_EQ(details_(&d), 1);
  EXPECT_EQ(d.Status, static_cast<uint32_t>(FE_HAS_SIGNAL));
  EXPECT_EQ(d.Locked, 0);
  // A relative reading has no dBm, but it still gives a level: 65535 maps to 100.
  EXPECT_EQ(d.HasSignalDbm, 0) << "a relative reading has no dBm";
  EXPECT_EQ(d.HasCnrDb, 0);
  EXPECT_EQ(d.Level, 100);
}

// The details repeat the reading of the last DVBGetTunerStatus call, not the frontend's current
// state.
TEST_F(LinuxDvbTest, DetailsAreTheReadingOfTheLastStatusCall) {
  open();
  fake_.status = kLocked;
  fake_.signal = dB(-34000); // 56 / 70 = 80 %
  fake_.cnr = dB(13500);     // 13.5 / 15 = 90 %
  uint8_t level = 0, quality = 0;
  ASSERT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 1);
  // The frontend moves on before the details are asked for.
  fake_.status = kCarrierOnly;
  fake_.signal = dB(-76000);
  fake_.cnr = none();
  TSignalDetails d;
  ASSERT_EQ(details_(&d), 1);
  // The details must still be the locked reading, although the fake has since moved to carrier
  // only.
  EXPECT_EQ(d.Status, kLocked);
  EXPECT_EQ(d.Level, level);
  EXPECT_EQ(d.Quality, quality);
  EXPECT_DOUBLE_EQ(d.SignalDbm, -34.0);
  EXPECT_DOUBLE_EQ(d.CnrDb, 13.5);
  ASSERT_EQ(details_(&d), 1);
  EXPECT_EQ(d.Level, 80) << "asked again: still that reading";

  // A tune makes the last reading stale: the details read the frontend.
  ASSERT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  // After the tune, the fresh read is -76 dBm: (-76 + 90) / 70 = 20 %. It has no C/N.
  ASSERT_EQ(details_(&d), 1);
  EXPECT_EQ(d.Status, kCarrierOnly);
  EXPECT_EQ(d.Level, 20); // 14 / 70
  EXPECT_EQ(d.HasCnrDb, 0);
}

// Before open, both calls return 0 and zero whatever they are given, and null details are
// accepted.
TEST_F(LinuxDvbTest, StatusWithoutDeviceOrPointersIsZeroAndSafe) {
  uint8_t level = 0xEE, quality = 0xEE;
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 0);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(quality, 0);
  TSignalDetails d;
  d.Level = 0xEE;
  EXPECT_EQ(details_(&d), 0);
  EXPECT_EQ(d.Level, 0);
  EXPECT_EQ(details_(nullptr), 0);

  open();
  fake_.status = kLocked;
  fake_.signal = dB(-48000);
  // Either pointer may be null. The return value still reports lock.
  EXPECT_EQ(plugin_.DVBGetTunerStatus(nullptr, nullptr), 1);
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, nullptr), 1);
  EXPECT_EQ(level, 60);
}

} // namespace
