// Tuning: the DiSEqC messages, the waits and the record a tune sends for the
// Tuner tab's settings, and the errors that stop a tune before it sends.

#include "recording_device.h"
#include "tuner/lnb.h"
#include "tuner/tune.h"
#include "tuner/tune_dry_run.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::RecordingDevice;

namespace {

const std::vector<std::string> kNoDiSEqC = {"diseqc E0 00 00 option 255", "sleep 20", "tune", "sleep 50"};

std::vector<std::string> committed(const char *data) {
  const std::string d = data;
  return {"diseqc E0 10 38 " + d + " option 255",
          "sleep 60",
          "diseqc E1 10 38 " + d + " option 255",
          "sleep 60",
          "diseqc E1 10 38 " + d + " option 255",
          "sleep 60",
          "diseqc E1 10 38 " + d + " option 255",
          "sleep 60",
          "sleep 20",
          "tune",
          "sleep 50"};
}

struct TuneCase {
  const char *name;
  TuneSettings settings;
  std::vector<std::string> calls;
  uint32_t frequency, symbolRate, lof;
  int32_t tone;
  uint8_t voltage;
};

// Settings as the tab holds them after the LNB type `type` was chosen.
TuneSettings withType(const char *type, const char *freq, int polarization = 0) {
  TuneSettings s;
  LNBFields fields = LNBTypeChange(type, LNBFields{});
  s.lnbType = type;
  s.lof1Text = fields.lof1Text;
  s.lof2Text = fields.lof2Text;
  s.switchText = fields.switchText;
  s.freqRange = fields.freqRange;
  s.freqText = freq;
  s.polarizationIndex = polarization;
  return s;
}

TuneSettings diseqc(TuneSettings s, int port) {
  s.diseqc = DiSEqCMode::Version10;
  s.lnbPort = port;
  return s;
}

TuneSettings other(const char *freq, const char *lof1, const char *lof2, const char *sw) {
  TuneSettings s = withType("Other", freq);
  s.lof1Text = lof1;
  s.lof2Text = lof2;
  s.switchText = sw;
  return s;
}

TuneSettings powerOff(TuneSettings s) {
  s.lnbPower = false;
  return s;
}

void PrintTo(const TuneCase &c, std::ostream *os) { *os << c.name; }

class TuneTable : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TuneTable, SendsTheMessagesWaitsAndRecord) {
  const TuneCase &c = GetParam();
  RecordingDevice device;
  const TuneResult result = TuneDevice(c.settings, device);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(device.calls, c.calls);
  ASSERT_EQ(device.records.size(), 1u);
  const TTunerParams p = device.records[0];
  EXPECT_EQ(+p.Frequency, c.frequency);
  EXPECT_EQ(+p.SymbolRate, c.symbolRate);
  EXPECT_EQ(+p.LOF, c.lof);
  EXPECT_EQ(+p.Tone22k, c.tone);
  EXPECT_EQ(+p.Voltage, c.voltage);
  EXPECT_EQ(+p.Mode, 2);
  EXPECT_EQ(+p.FEC, 0);
  EXPECT_EQ(+p.Modulation, 0);
  EXPECT_EQ(+p.Bandwidth, 0);
  EXPECT_EQ(+p.Aux, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tune, TuneTable,
    ::testing::Values(
        // The tab as it starts: Ku-Band, 11044 MHz, vertical, power on, no switch.
        TuneCase{"initial", TuneSettings{}, kNoDiSEqC, 11044000, 44948000, 9750000, 0, 13},
        // The switch frequency itself is already the high band.
        TuneCase{"ku_at_switch", withType("Ku-Band", "11700"), kNoDiSEqC, 11700000, 44948000, 10600000, -1, 13},
        TuneCase{"ku_below_switch", withType("Ku-Band", "11699"), kNoDiSEqC, 11699000, 44948000, 9750000, 0, 13},
        TuneCase{"c_band_horizontal", withType("C-Band", "3800", 1), kNoDiSEqC, 3800000, 44948000, 5150000, 0, 18},
        TuneCase{"circular_high", withType("Circular", "12000"), kNoDiSEqC, 12000000, 44948000, 10750000, -1, 13},
        // Circular has no low-band oscillator although Lof1 shows 10750000.
        TuneCase{"circular_low", withType("Circular", "11000"), kNoDiSEqC, 11000000, 44948000, 0, 0, 13},
        TuneCase{"other_typed", other("11000", "9000000", "10000000", "10500000"), kNoDiSEqC, 11000000, 44948000,
                 10000000, -1, 13},
        // Switch 0: single band, tone off; the DiSEqC band bit is set all the same.
        TuneCase{"other_single_band", other("12000", "9750000", "10600000", "0"), kNoDiSEqC, 12000000, 44948000,
                 9750000, 0, 13},
        TuneCase{"other_single_band_diseqc", diseqc(other("12000", "9750000", "10600000", "0"), 1), committed("F1"),
                 12000000, 44948000, 9750000, 0, 13},
        TuneCase{"lnb4_horizontal_high", diseqc(withType("Ku-Band", "12000", 1), 4), committed("FF"), 12000000,
                 44948000, 10600000, -1, 18},
        TuneCase{"lnb1_vertical_low", diseqc(withType("Ku-Band", "11044"), 1), committed("F0"), 11044000, 44948000,
                 9750000, 0, 13},
        TuneCase{"lnb2_port_b", diseqc(withType("Ku-Band", "11044"), 2), committed("F4"), 11044000, 44948000, 9750000,
                 0, 13},
        TuneCase{"lnb3_port_c", diseqc(withType("Ku-Band", "11044"), 3), committed("F8"), 11044000, 44948000, 9750000,
                 0, 13},
        // A typed polarization text that matches no entry counts as horizontal.
        TuneCase{"unmatched_polarization", diseqc(withType("Ku-Band", "11044", polarizationIndexForText("Vert")), 1),
                 committed("F2"), 11044000, 44948000, 9750000, 0, 18},
        TuneCase{"power_off", powerOff(withType("Ku-Band", "11044", 1)), kNoDiSEqC, 11044000, 44948000, 9750000, 0, 0},
        // A frequency text that is no number reads as the field's minimum.
        TuneCase{"freq_not_a_number", withType("Ku-Band", "1x"), kNoDiSEqC, 10700000, 44948000, 9750000, 0, 13}),
    [](const ::testing::TestParamInfo<TuneCase> &p) { return std::string(p.param.name); });

TEST(TuneDevice, ARefusedTuneReportsFailureWithoutTheLastWait) {
  RecordingDevice device;
  device.tuneResult = 7;
  const TuneResult result = TuneDevice(TuneSettings{}, device);
  EXPECT_EQ(result.outcome, TuneOutcome::Refused);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"diseqc E0 00 00 option 255", "sleep 20", "tune"}));
}

TEST(TuneDevice, ATextThatIsNoIntegerStopsBeforeAnythingIsSent) {
  struct Case {
    TuneSettings settings;
    const char *message;
  } cases[] = {
      {other("11000", "", "10600000", "11700000"), "'' is not a valid integer value"},
      {other("11000", "9750000", "106OOOOO", "11700000"), "'106OOOOO' is not a valid integer value"},
      {other("11000", "9750000", "10600000", "11.7"), "'11.7' is not a valid integer value"},
      // With DiSEqC 1.0 the Switch text is read for every LNB type.
      {[] {
         TuneSettings s = diseqc(withType("C-Band", "3800"), 1);
         s.switchText = "abc";
         return s;
       }(),
       "'abc' is not a valid integer value"},
  };
  for (const Case &c : cases) {
    RecordingDevice device;
    const TuneResult result = TuneDevice(c.settings, device);
    EXPECT_EQ(result.outcome, TuneOutcome::InvalidInput);
    EXPECT_EQ(result.error, c.message);
    EXPECT_TRUE(device.calls.empty()) << c.message;
  }
}

TEST(TuneDevice, AFrequencyBeyondTheRecordIsRefusedBeforeSending) {
  // Possible only while Freq still has its design range (up to 15000000 MHz).
  TuneSettings s;
  s.freqText = "2147484";
  RecordingDevice device;
  EXPECT_EQ(TuneDevice(s, device).outcome, TuneOutcome::InvalidInput);
  EXPECT_TRUE(device.calls.empty());
  s.freqText = "2147483";
  EXPECT_TRUE(TuneDevice(s, device).ok());
  EXPECT_EQ(+device.records.at(0).Frequency, 2147483000u);
}

TEST(TuneDryRun, ListsEveryMessageThenTheRecordByName) {
  auto lines = tuneDryRunLines(diseqc(withType("Ku-Band", "12000", 1), 4));
  ASSERT_TRUE(lines) << lines.error;
  EXPECT_EQ(*lines,
            (std::vector<std::string>{"E0 10 38 FF", "E1 10 38 FF", "E1 10 38 FF", "E1 10 38 FF", "Frequency=12000000",
                                      "Mode=2", "SymbolRate=44948000", "LOF=10600000", "Tone22k=-1", "Voltage=18",
                                      "FEC=0", "Modulation=0", "Bandwidth=0", "Aux=0"}));
  auto initial = tuneDryRunLines(TuneSettings{});
  ASSERT_TRUE(initial);
  EXPECT_EQ(initial->front(), "E0 00 00");
  EXPECT_EQ((*initial)[1], "Frequency=11044000");

  auto bad = tuneDryRunLines(other("11000", "x", "10600000", "11700000"));
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error, "'x' is not a valid integer value");
}

} // namespace
