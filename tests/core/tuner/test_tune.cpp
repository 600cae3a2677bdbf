// Tuning: the DiSEqC messages, the waits and the record a tune sends for the
// Tuner tab's settings, and the errors that stop a tune before it sends.

#include "glob_match.h"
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
  LNBFields fields = fieldsForChosenLnbType(type, LNBFields{});
  s.lnbType = type;
  s.lof1KhzText = fields.lof1KhzText;
  s.lof2KhzText = fields.lof2KhzText;
  s.switchKhzText = fields.switchKhzText;
  s.freqRange = fields.freqRange;
  s.frequencyMhzText = freq;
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
  s.lof1KhzText = lof1;
  s.lof2KhzText = lof2;
  s.switchKhzText = sw;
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
  const TuneResult result = tuneDevice(c.settings, device);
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
        // One 10750 MHz oscillator over the circular band, no band switch.
        TuneCase{"circular_bottom", withType("Circular", "11700"), kNoDiSEqC, 11700000, 44948000, 10750000, 0, 13},
        TuneCase{"circular_top", withType("Circular", "12750"), kNoDiSEqC, 12750000, 44948000, 10750000, 0, 13},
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

// The switches beyond DiSEqC 1.0 and the tone burst: every message with its
// 15 ms pause, then the usual 20 ms before the record.
TuneSettings wired(DiSEqCMode mode, int port, int uncommitted, ToneBurst burst = ToneBurst::None) {
  TuneSettings s = withType("Ku-Band", "11044");
  s.diseqc = mode;
  s.lnbPort = port;
  s.uncommittedPort = uncommitted;
  s.burst = burst;
  return s;
}

std::vector<std::string> sent(const std::vector<std::string> &messages, int gap) {
  std::vector<std::string> calls;
  for (const std::string &m : messages) {
    calls.push_back("diseqc " + m + " option 255");
    if (gap > 0)
      calls.push_back("sleep " + std::to_string(gap));
  }
  calls.insert(calls.end(), {"sleep 20", "tune", "sleep 50"});
  return calls;
}

TEST(TuneDevice, SwitchSequencesAndTheToneBurst) {
  const struct {
    const char *name;
    TuneSettings settings;
    std::vector<std::string> calls;
  } cases[] = {
      // DiSEqC 1.1, sent and repeated once for a switch behind another.
      {"1.1 port 1", wired(DiSEqCMode::Version11, 1, 1), sent({"E0 10 39 F0", "E1 10 39 F0"}, 15)},
      {"1.1 port 16", wired(DiSEqCMode::Version11, 1, 16), sent({"E0 10 39 FF", "E1 10 39 FF"}, 15)},
      // 1.0 port B (F4: 11044 V is low band) with 1.1 port 5 (F4), twice.
      {"cascade", wired(DiSEqCMode::Cascaded, 2, 5),
       sent({"E0 10 38 F4", "E0 10 39 F4", "E1 10 38 F4", "E1 10 39 F4"}, 15)},
      // The burst last: after the reset of a plain LNB, after DiSEqC 1.0.
      {"burst A alone",
       wired(DiSEqCMode::None, 1, 1, ToneBurst::A),
       {"diseqc E0 00 00 option 255", "diseqc 00 option 255", "sleep 15", "sleep 20", "tune", "sleep 50"}},
      {"1.0 then burst B", wired(DiSEqCMode::Version10, 3, 1, ToneBurst::B),
       [] {
         std::vector<std::string> calls = committed("F8");
         calls.insert(calls.end() - 3, {"diseqc 01 option 255", "sleep 15"});
         return calls;
       }()},
  };
  for (const auto &c : cases) {
    RecordingDevice device;
    const TuneResult result = tuneDevice(c.settings, device);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error;
    EXPECT_EQ(device.calls, c.calls) << c.name;
    EXPECT_EQ(+device.records.at(0).LOF, 9750000u) << c.name;
  }
}

TuneSettings singleCable(SingleCable standard, const char *freq, int polarization) {
  TuneSettings s = withType("Ku-Band", freq, polarization);
  s.singleCable = {standard, 1, 1210, 1, std::nullopt};
  return s;
}

// Single cable: the channel-change command alone, then a record for the user
// band (LOF 0, the cable frequency), 13 V and no tone whatever the
// transponder's polarization and band.
TEST(TuneDevice, SingleCableTunesTheUserBand) {
  const struct {
    const char *name;
    TuneSettings settings;
    const char *command;
    uint32_t frequency;
    uint8_t voltage;
  } cases[] = {
      // 11362 H low band, user band 1 at 1210 (the worked rows of
      // test_switch_messages.cpp): EN 50494 tunes 1212 MHz, EN 50607 1210.
      {"EN 50494", singleCable(SingleCable::EN50494, "11362", 1), "E0 10 5A 09 64", 1212000, 13},
      {"EN 50607", singleCable(SingleCable::EN50607, "11362", 1), "70 05 E8 02", 1210000, 13},
      // 12515 H is the high band (IF 1915): T = floor(3127 / 4) - 350 = 431
      // = 0x1AF, D1 = 08 | 04 | 1 = 0D; tuned 781 * 4 - 1915 = 1209.
      {"EN 50494 high band", singleCable(SingleCable::EN50494, "12515", 1), "E0 10 5A 0D AF", 1209000, 13},
      {"supply off", powerOff(singleCable(SingleCable::EN50607, "11362", 1)), "70 05 E8 02", 1210000, 0},
  };
  for (const auto &c : cases) {
    RecordingDevice device;
    const TuneResult result = tuneDevice(c.settings, device);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error;
    EXPECT_EQ(device.calls, (std::vector<std::string>{std::string("diseqc ") + c.command + " option 255", "sleep 20",
                                                      "tune", "sleep 50"}))
        << c.name;
    const TTunerParams p = device.records.at(0);
    EXPECT_EQ(+p.Frequency, c.frequency) << c.name;
    EXPECT_EQ(+p.LOF, static_cast<uint32_t>(KV_SINGLE_CABLE_LOF)) << c.name;
    EXPECT_EQ(+p.Tone22k, 0) << c.name;
    EXPECT_EQ(+p.Voltage, c.voltage) << c.name;
  }
}

TEST(TuneDevice, WiringThatCannotBeStopsBeforeAnythingIsSent) {
  const struct {
    TuneSettings settings;
    const char *error;
  } cases[] = {
      {[] {
         TuneSettings s = singleCable(SingleCable::EN50494, "11362", 1);
         s.diseqc = DiSEqCMode::Version10;
         return s;
       }(),
       "Single cable takes no switch and no tone burst*"},
      {[] {
         TuneSettings s = singleCable(SingleCable::EN50607, "11362", 1);
         s.burst = ToneBurst::B;
         return s;
       }(),
       "Single cable takes no switch and no tone burst*"},
      {wired(DiSEqCMode::Version11, 1, 17), "DiSEqC 1.1 port 17 lies outside 1 to 16"},
      {wired(DiSEqCMode::Cascaded, 5, 1), "DiSEqC 1.0 port 5 lies outside 1 to 4"},
      {[] {
         TuneSettings s = singleCable(SingleCable::EN50494, "11362", 1);
         s.singleCable.userBand = 9;
         return s;
       }(),
       "User band 9 lies outside 1 to 8"},
      // An oscillator far below the transponder gives an intermediate
      // frequency beyond any user band.
      {[] {
         TuneSettings s = singleCable(SingleCable::EN50494, "11000", 0);
         TuneSettings o = other("11000", "5000000", "10600000", "11700000");
         s.lnbType = o.lnbType;
         s.lof1KhzText = o.lof1KhzText;
         s.lof2KhzText = o.lof2KhzText;
         s.switchKhzText = o.switchKhzText;
         s.freqRange = o.freqRange;
         return s;
       }(),
       "EN 50494 cannot reach the transponder's intermediate frequency of 6000 MHz*"},
      // A transponder outside the LNB's band is refused with the band named:
      // the Ka-band rows of a scan table with a Ku LNB, the low Ku band with
      // a circular LNB.
      {withType("Ku-Band", "18774"), "18774 MHz lies outside the Ku-Band LNB's band (10700-12750 MHz)"},
      {withType("Circular", "11000"), "11000 MHz lies outside the Circular LNB's band (11700-12750 MHz)"},
      {withType("C-Band", "11044"), "11044 MHz lies outside the C-Band LNB's band (3000-4200 MHz)"},
  };
  for (const auto &c : cases) {
    RecordingDevice device;
    const TuneResult result = tuneDevice(c.settings, device);
    EXPECT_EQ(result.outcome, TuneOutcome::InvalidInput) << c.error;
    EXPECT_TRUE(test::globMatch(c.error, result.error.c_str())) << result.error;
    EXPECT_TRUE(device.calls.empty()) << c.error;
  }
}

TEST(TuneDevice, ARefusedTuneReportsFailureWithoutTheLastWait) {
  RecordingDevice device;
  device.tuneResult = 7;
  const TuneResult result = tuneDevice(TuneSettings{}, device);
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
         s.switchKhzText = "abc";
         return s;
       }(),
       "'abc' is not a valid integer value"},
  };
  for (const Case &c : cases) {
    RecordingDevice device;
    const TuneResult result = tuneDevice(c.settings, device);
    EXPECT_EQ(result.outcome, TuneOutcome::InvalidInput);
    EXPECT_EQ(result.error, c.message);
    EXPECT_TRUE(device.calls.empty()) << c.message;
  }
}

// The field texts are read once into numbers; a tune made from numbers
// alone (as korvane's options give them) plans exactly what the same
// settings as texts plan: the Switch field's band bit with DiSEqC 1.0, the
// circular LNB's one oscillator across its band.
TEST(TuneRequest, NumbersPlanWhatTheirTextsPlan) {
  TuneSettings texts = diseqc(withType("C-Band", "3800"), 3);
  const Result<TuneRequest> read = tuneRequest(texts);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read->frequencyKhz, 3800000);
  EXPECT_EQ(read->lof1Khz, 5150000);
  EXPECT_EQ(read->committedSwitchKhz, std::optional<int64_t>(std::stoll(texts.switchKhzText)));

  TuneRequest numbers;
  numbers.frequencyKhz = 3800000;
  numbers.symbolRateSps = 44948000;
  numbers.lnbType = "C-Band";
  numbers.lof1Khz = numbers.lof2Khz = 5150000;
  numbers.band = {3000, 4200};
  numbers.committedSwitchKhz = read->committedSwitchKhz;
  numbers.diseqc = DiSEqCMode::Version10;
  numbers.lnbPort = 3;
  const Result<TunePlan> fromNumbers = planTune(numbers), fromTexts = planTune(texts);
  ASSERT_TRUE(fromNumbers && fromTexts) << fromNumbers.error << fromTexts.error;
  EXPECT_EQ(fromNumbers->diseqc, fromTexts->diseqc);
  EXPECT_EQ(+fromNumbers->params.LOF, +fromTexts->params.LOF); // the record is packed: copies, not references
  EXPECT_EQ(+fromNumbers->params.Frequency, +fromTexts->params.Frequency);

  TuneRequest circular;
  circular.frequencyKhz = 12000000;
  circular.lnbType = "Circular";
  circular.lof1Khz = circular.lof2Khz = 10750000;
  circular.band = {11700, 12750};
  ASSERT_TRUE(planTune(circular));
  EXPECT_EQ(+planTune(circular)->params.LOF, 10750000u);
  circular.frequencyKhz = 11000000;
  EXPECT_NE(planTune(circular).error.find("outside"), std::string::npos);
}

TEST(TuneDevice, AFrequencyBeyondTheRecordIsRefusedBeforeSending) {
  // Possible only with "Other" while Freq still has its design range (up
  // to 15000000 MHz).
  TuneSettings s;
  s.lnbType = kOtherLNBType;
  s.frequencyMhzText = "2147484";
  RecordingDevice device;
  EXPECT_EQ(tuneDevice(s, device).outcome, TuneOutcome::InvalidInput);
  EXPECT_TRUE(device.calls.empty());
  s.frequencyMhzText = "2147483";
  EXPECT_TRUE(tuneDevice(s, device).ok());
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

  auto burst = tuneDryRunLines(wired(DiSEqCMode::Version11, 1, 2, ToneBurst::B));
  ASSERT_TRUE(burst);
  EXPECT_EQ((std::vector<std::string>(burst->begin(), burst->begin() + 4)),
            (std::vector<std::string>{"E0 10 39 F1", "E1 10 39 F1", "01 (tone burst B)", "Frequency=11044000"}));

  auto bad = tuneDryRunLines(other("11000", "x", "10600000", "11700000"));
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error, "'x' is not a valid integer value");
}

} // namespace
