// The tone synthesis and one signal-meter step.

#include "recording_device.h"
#include "tuner/signal_meter.h"
#include "tuner/tone.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace korvane;

namespace {

TEST(ToneStreamProc, AFourByteBufferGetsTwoSamples) {
  ToneState state;
  state.Phase = 0.5;
  state.Step = 441;
  state.Amplitude = 32767;
  int16_t buffer[3] = {0, 0, 123};
  EXPECT_EQ(toneStreamProc(state, buffer, 4), 4u);
  EXPECT_EQ(buffer[0], 32767);
  EXPECT_EQ(buffer[1], 32750); // 32767 * sin(0.51 pi) = 32750.8, truncated
  EXPECT_EQ(buffer[2], 123);   // nothing beyond the buffer
  EXPECT_NEAR(state.Phase.load(), 0.52, 1e-12);
}

TEST(ToneStreamProc, SamplesFollowTheSineAndTruncateTowardZero) {
  ToneState state;
  state.Phase = 1.0;
  state.Step = 4410; // a tenth of a half period per sample
  state.Amplitude = 32767;
  std::vector<int16_t> buffer(8);
  EXPECT_EQ(toneStreamProc(state, buffer.data(), 15), 15u); // an odd length fills 7 samples
  // 32767 * sin(pi * (1 + k/10)): 0, -10125.6, -19259.8, -26509.1, -31163.1, -32767, -31163.1
  const std::vector<int16_t> expected = {0, -10125, -19259, -26509, -31163, -32767, -31163, 0};
  EXPECT_EQ(buffer, expected);
}

TEST(ToneStreamProc, SilenceWhileTheAmplitudeIsZero) {
  ToneState state;
  silenceTone(state);
  state.Phase = 0.3;
  std::vector<int16_t> buffer(4, 9);
  toneStreamProc(state, buffer.data(), 8);
  EXPECT_EQ(buffer, std::vector<int16_t>(4, 0));
  EXPECT_DOUBLE_EQ(state.Phase.load(), 0.3); // Step 0: the phase stands
}

TEST(SignalMeter, GaugesAndPitchForTheStatusBytes) {
  struct Case {
    uint8_t level, quality;
    bool soundOn;
    int list;
    int levelGauge, qualityGauge;
    double pitch;
  } cases[] = {
      {0, 80, true, 1, 0, 80, 800},        // "Q": 800 Hz
      {0, 80, true, 0, 0, 80, 0},          // "L": silence
      {50, 10, true, -1, 50, 10, 500},     // any other index follows the level
      {150, 150, true, 0, 100, 100, 1500}, // gauges stop at 100, the pitch does not
      {70, 60, false, 1, 70, 60, 0},
  };
  for (const Case &c : cases) {
    const SignalMeterStep s = signalMeterStep(c.level, c.quality, c.soundOn, c.list);
    EXPECT_EQ(s.levelGauge, c.levelGauge);
    EXPECT_EQ(s.qualityGauge, c.qualityGauge);
    EXPECT_EQ(s.setTone, c.soundOn);
    EXPECT_DOUBLE_EQ(s.pitchHz, c.pitch);
  }
}

TEST(SignalMeter, ATickReadsWaitsAndRestartsTheSineAtTheNewPitch) {
  test::RecordingDevice device;
  device.statusLevel = 50;
  device.statusQuality = 20;
  ToneState state;
  state.Phase = 1.7;
  const SignalMeterStep step = signalTimerTick(device, state, true, 0);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"status", "sleep 100"}));
  EXPECT_EQ(step.levelGauge, 50);
  EXPECT_EQ(state.Phase.load(), 0.0);
  EXPECT_EQ(state.Step.load(), 500.0);
  EXPECT_EQ(state.Amplitude.load(), 32767.0);

  // With the sound off the tone is left alone.
  state.Phase = 0.25;
  signalTimerTick(device, state, false, 0);
  EXPECT_EQ(state.Phase.load(), 0.25);
}

} // namespace
