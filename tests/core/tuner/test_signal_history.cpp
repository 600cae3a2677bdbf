// The last minute of signal readings and the peaks since the last reset.

#include "tuner/signal_history.h"

#include <gtest/gtest.h>
#include <vector>

using namespace korvane;

namespace {

struct WindowCase {
  const char *name;
  std::vector<double> times; // added in this order
  std::vector<double> kept;  // expected, oldest first
};

std::string caseName(const testing::TestParamInfo<WindowCase> &c) { return c.param.name; }

class SignalHistoryWindow : public testing::TestWithParam<WindowCase> {};

// Each case feeds its times to add with level and quality 50, then compares the sample times left.
// A reading exactly 60 s older than the newest stays (10 against 70), one 60.25 s older goes, and
// equal times are both kept. A time earlier than the newest so far is dropped, so 7 after 8 never
// appears.
TEST_P(SignalHistoryWindow, KeepsTheReadingsOfTheLastSixtySeconds) {
  SignalHistory history;
  for (double t : GetParam().times)
    history.add(t, 50, 50);
  std::vector<double> kept;
  for (const SignalSample &s : history.samples())
    kept.push_back(s.timeSeconds);
  EXPECT_EQ(kept, GetParam().kept);
  // The newest time must equal the last kept time, so every case needs at least one kept time.
  EXPECT_EQ(history.newestTime(), GetParam().kept.back());
}

INSTANTIATE_TEST_SUITE_P(Trimming, SignalHistoryWindow,
                         testing::Values(WindowCase{"AllWithin", {0, 30, 59.5}, {0, 30, 59.5}},
                                         WindowCase{"ExactlySixtySecondsOldStays", {10, 40, 70}, {10, 40, 70}},
                                         WindowCase{"JustOverSixtyGoes", {10, 40, 70.25}, {40, 70.25}},
                                         WindowCase{"ALongPauseLeavesOnlyTheNewest", {0, 1, 2, 500}, {500}},
                                         WindowCase{"AnOlderReadingIsIgnored", {5, 8, 7, 9}, {5, 8, 9}},
                                         WindowCase{"TheSameTimeTwiceCountsTwice", {5, 5}, {5, 5}}),
                         caseName);

// Before any add, newestTime and both peaks test false; this differs from a peak of 0, which a
// real reading of 0 gives.
TEST(SignalHistory, NoReadingsNoNewestTimeAndNoPeaks) {
  SignalHistory history;
  EXPECT_TRUE(history.samples().empty());
  EXPECT_FALSE(history.newestTime());
  EXPECT_FALSE(history.peakLevel());
  EXPECT_FALSE(history.peakQuality());
}

// Level peaks over 40, 90, 30 at 90 and quality peaks over 20, 10, 70 at 70. The reading at 200 s
// trims all three earlier samples, but the peaks are kept apart from the window. resetPeaks clears
// only the peaks, and the next add sets them from that reading alone.
TEST(SignalHistory, PeaksHoldTheHighestSinceTheResetBeyondTheWindow) {
  SignalHistory history;
  history.add(0, 40, 20);
  history.add(1, 90, 10);
  history.add(2, 30, 70);
  EXPECT_EQ(history.peakLevel(), 90);
  EXPECT_EQ(history.peakQuality(), 70);
  // The readings that made the peaks leave the window; the peaks stay.
  history.add(200, 10, 5);
  ASSERT_EQ(history.samples().size(), 1u);
  EXPECT_EQ(history.peakLevel(), 90);
  EXPECT_EQ(history.peakQuality(), 70);
  history.resetPeaks();
  EXPECT_FALSE(history.peakLevel());
  EXPECT_FALSE(history.peakQuality());
  EXPECT_EQ(history.samples().size(), 1u); // the chart's line stays
  history.add(201, 25, 0);                 // a zero reading is a peak of 0
  EXPECT_EQ(history.peakLevel(), 25);
  EXPECT_EQ(history.peakQuality(), 0);
}

// Level 150 is stored as 100 and quality -5 as 0, and the peaks take the clamped values.
TEST(SignalHistory, ValuesAreClampedToPercent) {
  SignalHistory history;
  history.add(0, 150, -5);
  EXPECT_EQ(history.samples().front().level, 100);
  EXPECT_EQ(history.samples().front().quality, 0);
  EXPECT_EQ(history.peakLevel(), 100);
  EXPECT_EQ(history.peakQuality(), 0);
}

// There are 3001 ticks, 0.2 s apart, from 0 to 600 s. Level i % 101 reaches 100 at i = 100, which
// fixes the later peak check.
TEST(SignalHistory, MemoryStaysBoundedOverTenMinutesOfPolling) {
  SignalHistory history;
  // 60 s at one reading per 200 ms is 301 readings with both ends.
  EXPECT_GE(history.capacity(), 301u);
  EXPECT_LE(history.capacity(), 305u);
  for (int i = 0; i <= 3000; ++i) { // 10 minutes of ticks
    history.add(i * 0.2, i % 101, 100 - i % 101);
    ASSERT_LE(history.samples().size(), history.capacity());
  }
  EXPECT_GE(history.samples().size(), 300u); // the whole minute is there
  EXPECT_GE(history.samples().front().timeSeconds, 600.0 - 60.0 - 1e-9);
  EXPECT_DOUBLE_EQ(*history.newestTime(), 600.0);
  // Readings far faster than the meter polls still fit the bound.
  for (int i = 0; i < 10000; ++i)
    history.add(600.0 + i * 1e-6, 1, 1);
  EXPECT_EQ(history.samples().size(), history.capacity());
  EXPECT_EQ(history.peakLevel(), 100);
}

TEST(SignalHistory, MarksGoWithTheReadingsOfTheWindow) {
  SignalHistory history;
  history.add(0, 10, 10);
  history.mark(1.0); // identified
  history.add(60.0, 10, 10);
  EXPECT_EQ(history.marks(), (std::deque<double>{1.0})) << "59 s before the newest: within the minute";
  history.add(61.2, 10, 10);
  EXPECT_TRUE(history.marks().empty());
  for (int i = 0; i < 20; ++i)
    history.mark(62.0 + i);
  EXPECT_EQ(history.marks().size(), SignalHistory::kMostMarks);
  EXPECT_EQ(history.marks().back(), 81.0);
}

} // namespace
