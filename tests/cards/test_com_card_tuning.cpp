// Tuning the COM card: which tuner operations a tuning record becomes for
// each frontend kind, and the level and quality it reports from the readings
// the card offers.

#include "com_card_fixture.h"

using namespace korvane;
using namespace korvane::test;

namespace {

using Calls = std::vector<std::string>;

// One tuning test: `settings` is handed to openComCard, `result` is what DVBSetTuner must return,
// and `calls` is the whole adapter record expected afterwards, in order.
struct TuningCase {
  const char *name;
  const char *settings;
  TTunerParams params;
  int32_t result;
  Calls calls;
};

// GoogleTest prints a parameter through this, so a failing case is shown by its name alone.
void PrintTo(const TuningCase &c, std::ostream *out) { *out << c.name; }

// Zero oscillator, polarity and code rate, with the modulation set. In the Cable case, modulation
// 3 reaches the card as SetModulation(6), and 6900000 is sent as SetSymbolRate(6900).
TTunerParams cable(uint32_t frequency, uint32_t symbolRate, uint8_t modulation) {
  TTunerParams p = tuning(frequency, symbolRate, 0, 0, 0);
  p.Modulation = modulation;
  return p;
}

// No symbol rate, with Aux set to -3. In the Terrestrial case, bandwidth 8 reaches the card as
// SetBandwidth(14) after SetTerrestrialMode(4).
TTunerParams terrestrial(uint32_t frequency, uint8_t bandwidth) {
  TTunerParams p = tuning(frequency, 0, 0, 0, 0);
  p.Bandwidth = bandwidth;
  p.Aux = -3;
  return p;
}

// Frequencies pass through unchanged, while symbol rate and oscillator are divided by 1000
// (27500000 becomes 27500). A 10600000 oscillator turns the tone on and 9750000 leaves it off. For
// the C-band cases a second SetFrequency follows: 9750000 + |3000000 - 3700000| = 10450000. A
// refused step, or a code rate with no card code, ends the sequence with result 1, but a refused
// Apply still returns 0.
const TuningCase kTunings[] = {
    {"HighBandOscillator",
     "",
     tuning(11766000, 27500000, 10600000, -1, 18),
     0,
     {"SetFrequency(11766000)", "SetSymbolRate(27500)", "SetLnbFrequency(10600)", "SetFecRate(6)", "SetTone(1)",
      "SetLnbSupply(0)", "Apply()"}},
    {"OscillatorOf9750000",
     "",
     tuning(10971000, 29700000, 9750000, 0, 13, 3),
     0,
     {"SetFrequency(10971000)", "SetSymbolRate(29700)", "SetLnbFrequency(9750)", "SetFecRate(3)", "SetTone(0)",
      "SetLnbSupply(1)", "Apply()"}},
    // A C-band oscillator: 4200000 kHz is tuned as 9750000 + |5150000 - 4200000|.
    {"LowOscillator",
     "",
     tuning(4200000, 27500000, 5150000, 0, 0, 5),
     0,
     {"SetFrequency(4200000)", "SetSymbolRate(27500)", "SetFrequency(10700000)", "SetLnbFrequency(9750)",
      "SetFecRate(4)", "SetTone(0)", "SetLnbSupply(10)", "Apply()"}},
    {"LowOscillatorBelowTheFrequency",
     "",
     tuning(3700000, 27500000, 3000000, 0, 0, 7),
     0,
     {"SetFrequency(3700000)", "SetSymbolRate(27500)", "SetFrequency(10450000)", "SetLnbFrequency(9750)",
      "SetFecRate(5)", "SetTone(0)", "SetLnbSupply(10)", "Apply()"}},
    {"CodeRate1",
     "",
     tuning(11766000, 27500000, 10600000, 1, 13, 1),
     0,
     {"SetFrequency(11766000)", "SetSymbolRate(27500)", "SetLnbFrequency(10600)", "SetFecRate(1)", "SetTone(1)",
      "SetLnbSupply(1)", "Apply()"}},
    {"CodeRate2",
     "",
     tuning(11766000, 27500000, 10600000, 1, 13, 2),
     0,
     {"SetFrequency(11766000)", "SetSymbolRate(27500)", "SetLnbFrequency(10600)", "SetFecRate(2)", "SetTone(1)",
      "SetLnbSupply(1)", "Apply()"}},
    {"CodeRateWithoutACardCode",
     "",
     tuning(11766000, 27500000, 10600000, 1, 13, 4),
     1,
     {"SetFrequency(11766000)", "SetSymbolRate(27500)", "SetLnbFrequency(10600)"}},
    {"Cable",
     "kind = 1\n",
     cable(346000, 6900000, 3),
     0,
     {"SetFrequency(346000)", "SetSymbolRate(6900)", "SetModulation(6)", "Apply()"}},
    {"Terrestrial",
     "kind = 2\n",
     terrestrial(506000, 8),
     0,
     {"SetFrequency(506000)", "SetTerrestrialMode(4)", "SetBandwidth(14)", "Apply()"}},
    {"UnknownFrontend", "kind = 7\n", tuning(11766000, 27500000, 10600000, -1, 18), 1, {"SetFrequency(11766000)"}},
    {"RefusedStepStopsTheTuning",
     "fail = SetLnbFrequency\n",
     tuning(11766000, 27500000, 10600000, -1, 18),
     1,
     {"SetFrequency(11766000)", "SetSymbolRate(27500)", "SetLnbFrequency(10600)"}},
    {"RefusedApplyIsIgnored",
     "fail = Apply\n",
     tuning(11766000, 27500000, 10600000, -1, 18),
     0,
     {"SetFrequency(11766000)", "SetSymbolRate(27500)", "SetLnbFrequency(10600)", "SetFecRate(6)", "SetTone(1)",
      "SetLnbSupply(0)", "Apply()"}},
};

// Each case opens its own card with its own settings.
class ComCardTuning : public ComCardFixture, public ::testing::WithParamInterface<TuningCase> {};

// The expected lists hold only tuning operations, so the record must contain nothing from the
// opening.
TEST_P(ComCardTuning, SendsTheTunerOperationsInOrder) {
  const TuningCase &c = GetParam();
  openComCard(c.settings);
  EXPECT_EQ(plugin_.DVBSetTuner(c.params), c.result);
  EXPECT_EQ(adapter_.calls(), c.calls);
}

// Test names come from each case's name, so every name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ComCardTuning, ::testing::ValuesIn(kTunings),
                         [](const auto &p) { return std::string(p.param.name); });

// Level and quality from the readings the capability flags offer:
// 0x40 level, 0x20 quality, 0x01 bit error rate.
struct ComStatusCase {
  const char *name;
  const char *settings;
  uint8_t level;
  uint8_t quality;
  int32_t result;
};

void PrintTo(const ComStatusCase &c, std::ostream *out) { *out << c.name; }

// A reading the flags do not offer is reported as 255. With only the level offered, quality
// repeats it (66, 66). Quality from the error rate is 100 below 1e-6, then 75, 50 and 25 at 1e-6,
// 1e-5 and 1e-4. With 0x61, the quality reading wins over the error rate. An unlocked card or any
// refused reading gives result 0 with both outputs zeroed.
const ComStatusCase kStatus[] = {
    {"LevelAndQuality", "caps = 0x61\nlevel = 80\nquality = 91\n", 80, 91, 1},
    {"QualityByteIsItsLowByte", "caps = 0x60\nlevel = 0x150\nquality = 0x163\n", 0x50, 0x63, 1},
    {"ErrorRateBelow1e-6", "caps = 0x41\nlevel = 70\nber = 0.0000009\n", 70, 100, 1},
    {"ErrorRateOf1e-6", "caps = 0x41\nlevel = 70\nber = 0.000001\n", 70, 75, 1},
    {"ErrorRateOf1e-5", "caps = 0x41\nlevel = 70\nber = 0.00001\n", 70, 50, 1},
    {"ErrorRateOf1e-4", "caps = 0x41\nlevel = 70\nber = 0.0001\n", 70, 25, 1},
    {"ErrorRateOnly", "caps = 0x01\nber = 0.0000001\n", 255, 100, 1},
    {"LevelOnly", "caps = 0x40\nlevel = 66\n", 66, 66, 1},
    {"NoReadings", "caps = 0\n", 255, 255, 1},
    {"NotLocked", "caps = 0x61\nlock = 0\n", 0, 0, 0},
    {"LevelRefused", "caps = 0x61\nfail = GetSignalLevel\n", 0, 0, 0},
    {"QualityRefused", "caps = 0x61\nfail = GetSignalQuality\n", 0, 0, 0},
    {"ErrorRateRefused", "caps = 0x41\nfail = GetBitErrorRate\n", 0, 0, 0},
};

class ComCardStatus : public ComCardFixture, public ::testing::WithParamInterface<ComStatusCase> {};

TEST_P(ComCardStatus, ReportsLevelAndQuality) {
  const ComStatusCase &c = GetParam();
  openComCard(c.settings);
  // Filled with 0xAA so that an output left unwritten cannot pass for an expected value.
  uint8_t level = 0xAA, quality = 0xAA;
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), c.result);
  EXPECT_EQ(level, c.level);
  EXPECT_EQ(quality, c.quality);
  EXPECT_EQ(plugin_.DVBGetTunerStatus(nullptr, nullptr), c.result) << "no outputs to write";
}

// GoogleTest names may not hold '-', so "ErrorRateBelow1e-6" becomes "ErrorRateBelow1e_6".
INSTANTIATE_TEST_SUITE_P(Cases, ComCardStatus, ::testing::ValuesIn(kStatus), [](const auto &p) {
  std::string name = p.param.name;
  for (char &ch : name)
    if (ch == '-')
      ch = '_';
  return name;
});

} // namespace
