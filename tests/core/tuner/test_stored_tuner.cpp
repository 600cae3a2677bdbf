// The Tuner tab's stored values: what a restart takes as it stands and what
// it replaces.

#include "tuner/stored_tuner.h"
#include "tuner/stored_wiring.h"

#include <gtest/gtest.h>

#include <climits>

using namespace korvane;

// When every field lies within its accepted range, normaliseStoredTuner returns an equal value,
// and so does the default StoredTuner.
TEST(StoredTuner, ValuesTheTabTakesStay) {
  // Every choice at its far end, and LNB fields at 0 and at eight nines.
  StoredTuner t;
  t.frequencyMhz = 3800;
  t.symbolRateKsps = 27500;
  t.polarization = 1;
  t.lnbType = 3;
  t.lof1Khz = 0;
  t.switchKhz = kMaxLnbFieldKhz;
  t.lof2Khz = 5150000;
  t.lnbPower = 0;
  t.diseqc = 1;
  t.port = 4;
  t.sound = 1;
  t.soundSource = 1;
  EXPECT_EQ(normaliseStoredTuner(t), t);
  EXPECT_EQ(normaliseStoredTuner(StoredTuner{}), StoredTuner{});
}

// Each row sets one field outside its range, and only that field must return to its default. The
// expected value is a default StoredTuner with the same frequency.
TEST(StoredTuner, ValuesTheTabWouldRefuseBecomeTheirDefaults) {
  struct Row {
    const char *what;
    // The pointer to member lets one loop write any int field of the row.
    int StoredTuner::*member;
    int stored;
  } rows[] = {
      {"type past Other", &StoredTuner::lnbType, 4},
      {"type -1", &StoredTuner::lnbType, -1},
      {"port 0", &StoredTuner::port, 0},
      {"port 5", &StoredTuner::port, 5},
      {"polarization 2", &StoredTuner::polarization, 2},
      {"power -1", &StoredTuner::lnbPower, -1},
      {"DiSEqC 2", &StoredTuner::diseqc, 2},
      {"sound lowest", &StoredTuner::sound, INT_MIN},
      {"source 7", &StoredTuner::soundSource, 7},
      {"LOF 1 negative", &StoredTuner::lof1Khz, -9750000},
      {"switch nine digits", &StoredTuner::switchKhz, 100000000},
      {"LOF 2 highest", &StoredTuner::lof2Khz, INT_MAX},
  };
  for (const Row &r : rows) {
    StoredTuner t;
    t.*r.member = r.stored;
    // frequencyMhz is not normalised: -5 passes through unchanged.
    t.frequencyMhz = -5; // left to the tab's range, as typed
    StoredTuner expected;
    expected.frequencyMhz = -5;
    EXPECT_EQ(normaliseStoredTuner(t), expected) << r.what;
  }
}

// Because each row changes one field from a default StoredWiring, a refusal must give back exactly
// the default.
TEST(StoredWiring, ValuesTheTabTakesStayAndOthersBecomeTheirDefaults) {
  StoredWiring far;
  far.diseqc11 = 1;
  far.uncommitted = 16;
  far.burst = 2;
  // With singleCable at 2, userBand 32 and position 64 are accepted below. At the default
  // singleCable, band 9 and position 3 are refused, so those ranges depend on this field.
  far.singleCable = 2;
  far.userBand = 32;
  far.userBandMhz = 2150;
  far.userBandPin = 255;
  far.userBandPosition = 64;
  far.motor = 2;
  far.motorPosition = 0;
  far.motorSteps = 128;
  // 900 is accepted and 901 refused, so 900 is the top of motorLimit's range.
  far.motorLimit = 900;
  far.motorRate13 = 1;
  far.motorRate18 = 1000;
  EXPECT_EQ(normaliseStoredWiring(far), far);
  EXPECT_EQ(normaliseStoredWiring(StoredWiring{}), StoredWiring{});

  struct Row {
    const char *what;
    int StoredWiring::*member;
    int stored;
  } rows[] = {
      {"1.1 switch 2", &StoredWiring::diseqc11, 2},
      {"port 0", &StoredWiring::uncommitted, 0},
      {"port 17", &StoredWiring::uncommitted, 17},
      {"burst C", &StoredWiring::burst, 3},
      {"standard 3", &StoredWiring::singleCable, 3},
      {"user band 0", &StoredWiring::userBand, 0},
      {"949 MHz", &StoredWiring::userBandMhz, 949},
      {"PIN 256", &StoredWiring::userBandPin, 256},
      {"PIN -2", &StoredWiring::userBandPin, -2},
      {"motor 3", &StoredWiring::motor, 3},
      {"position 256", &StoredWiring::motorPosition, 256},
      {"no steps", &StoredWiring::motorSteps, 0},
      {"limit 90.1", &StoredWiring::motorLimit, 901},
      {"rate 0", &StoredWiring::motorRate13, 0},
      {"rate -1", &StoredWiring::motorRate18, -1},
      // EN 50494 (and single cable off) has 8 user bands and 2 positions.
      {"band 9 of 8", &StoredWiring::userBand, 9},
      {"position C", &StoredWiring::userBandPosition, 3},
  };
  for (const Row &r : rows) {
    StoredWiring w;
    w.*r.member = r.stored;
    EXPECT_EQ(normaliseStoredWiring(w), StoredWiring{}) << r.what;
  }
}
