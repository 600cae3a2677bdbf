#include "tuner/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane {

uint32_t toneStreamProc(ToneState &state, int16_t *buffer, uint32_t length) {
  const uint32_t samples = length / 2;
  for (uint32_t i = 0; i < samples; ++i) {
    const double phase = state.Phase.load(std::memory_order_relaxed);
    double sample = std::trunc(std::sin(std::numbers::pi * phase) * state.Amplitude.load(std::memory_order_relaxed));
    sample = std::clamp(sample, -32768.0, 32767.0);
    buffer[i] = static_cast<int16_t>(sample);
    state.Phase.store(phase + state.Step.load(std::memory_order_relaxed) / kToneSampleRate, std::memory_order_relaxed);
  }
  return length;
}

double tonePitch(uint8_t level, uint8_t quality, int soundListIndex) {
  return 10.0 * (soundListIndex == kSoundFollowsQuality ? quality : level);
}

void silenceTone(ToneState &state) {
  state.Step.store(0.0);
  state.Amplitude.store(0.0);
}

void setTonePitch(ToneState &state, double pitchHz) {
  state.Phase.store(0.0);
  state.Step.store(pitchHz);
  state.Amplitude.store(kToneAmplitude);
}

int gaugeValue(uint8_t value) { return std::min<int>(value, 100); }

} // namespace korvane
