// The Tuner tab's stored values: what a restart takes as it stands and what
// it replaces.

#include "tuner/stored_tuner.h"

#include <gtest/gtest.h>

#include <climits>

using namespace korvane;

TEST(StoredTuner, ValuesTheTabTakesStay) {
  // Every choice at its far end, and LNB fields at 0 and at eight nines.
  StoredTuner t;
  t.freqMhz = 3800;
  t.symbolRateKs = 27500;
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

TEST(StoredTuner, ValuesTheTabWouldRefuseBecomeTheirDefaults) {
  struct Row {
    const char *what;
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
    t.freqMhz = -5; // left to the tab's range, as typed
    StoredTuner expected;
    expected.freqMhz = -5;
    EXPECT_EQ(normaliseStoredTuner(t), expected) << r.what;
  }
}
