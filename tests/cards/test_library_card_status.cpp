// Signal level and quality of the two library cards: the level byte as the
// card reads it, the quality from the bit error rate on each card's own scale
// plus a bonus for lock, and zeros for an unlocked or silent tuner.

#include "card_test_support.h"

using namespace korvane;
using namespace korvane::test;

namespace {

struct StatusCase {
  const char *plugin;
  const char *settingsFile;
  const char *settings;
  uint8_t level;
  uint8_t quality;
  int32_t result;
};

void PrintTo(const StatusCase &c, std::ostream *out) { *out << c.plugin << " [" << c.settings << "]"; }

class LibraryCardStatus : public CardPluginFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(LibraryCardStatus, ReportsLevelAndQualityOfTheCardsScale) {
  const StatusCase &c = GetParam();
  settings(c.settingsFile, c.settings);
  ASSERT_NO_FATAL_FAILURE(load(c.plugin, {}));
  ASSERT_EQ(plugin_.DVBOpen(0), 1);
  uint8_t level = 0xAA, quality = 0xAA;
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), c.result);
  EXPECT_EQ(level, c.level);
  EXPECT_EQ(quality, c.quality);
  EXPECT_EQ(plugin_.DVBGetTunerStatus(nullptr, nullptr), c.result) << "no outputs to write";
}

// Full-featured card: 75 below 0.001, 50 below 0.01, 25 below 0.1, then 0;
// plus 25 when locked.
INSTANTIATE_TEST_SUITE_P(
    FullFeatured, LibraryCardStatus,
    ::testing::Values(StatusCase{"Tornel1", "ttdvbacc.cfg", "level = 83\nber = 0.0009\n", 83, 100, 1},
                      StatusCase{"Tornel1", "ttdvbacc.cfg", "level = 83\nber = 0.001\n", 83, 75, 1},
                      StatusCase{"Tornel1", "ttdvbacc.cfg", "level = 83\nber = 0.0099\n", 83, 75, 1},
                      StatusCase{"Tornel1", "ttdvbacc.cfg", "level = 83\nber = 0.01\n", 83, 50, 1},
                      StatusCase{"Tornel1", "ttdvbacc.cfg", "level = 83\nber = 0.1\n", 83, 25, 1},
                      StatusCase{"Tornel1", "ttdvbacc.cfg", "level = 83\nber = 0.5\n", 83, 25, 1},
                      StatusCase{"Tornel1", "ttdvbacc.cfg", "lock = 0\nlevel = 83\nber = 0\n", 0, 0, 0},
                      StatusCase{"Tornel1", "ttdvbacc.cfg", "fail = GetState\n", 0, 0, 0}));

// Budget card: 80 below 0.0001, 60 below 0.001, 40 below 0.01, 20 below 0.1,
// then 0; plus 20 when locked.
INSTANTIATE_TEST_SUITE_P(
    Budget, LibraryCardStatus,
    ::testing::Values(StatusCase{"Tornel3", "ttlcdacc.cfg", "level = 61\nber = 0.00009\n", 61, 100, 1},
                      StatusCase{"Tornel3", "ttlcdacc.cfg", "level = 61\nber = 0.0001\n", 61, 80, 1},
                      StatusCase{"Tornel3", "ttlcdacc.cfg", "level = 61\nber = 0.001\n", 61, 60, 1},
                      StatusCase{"Tornel3", "ttlcdacc.cfg", "level = 61\nber = 0.01\n", 61, 40, 1},
                      StatusCase{"Tornel3", "ttlcdacc.cfg", "level = 61\nber = 0.1\n", 61, 20, 1},
                      StatusCase{"Tornel3", "ttlcdacc.cfg", "lock = 0\nlevel = 61\nber = 0\n", 0, 0, 0},
                      StatusCase{"Tornel3", "ttlcdacc.cfg", "fail = GetState\n", 0, 0, 0}));

} // namespace
