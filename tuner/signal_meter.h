#pragma once
// The signal meter: every 200 ms the status is read, shown on the two gauges
// and, with the sound on, turned into the tone's pitch.

#include "tuner/tone.h"
#include "tuner/tuner_device.h"

#include <cstdint>

namespace korvane {

constexpr int kSignalTimerMs = 200;
constexpr int kAfterStatusMs = 100; // wait between the status call and the gauges

// What one tick shows and plays for the two status bytes.
struct SignalMeterStep {
  int levelGauge = 0; // 0 to 100; a value above 100 is shown as 100
  int qualityGauge = 0;
  bool setTone = false; // the sound is on: set the pitch
  double pitchHz = 0;
};

// The pure part of a tick: gauges, and the pitch (ten times the level, or the
// quality with the "Q" entry) when the sound is on.
SignalMeterStep signalMeterStep(uint8_t level, uint8_t quality, bool soundOn, int soundListIndex);

// The two status bytes of one reading.
struct SignalReading {
  uint8_t level = 0;
  uint8_t quality = 0;
};

// The first half of a tick: the status call, both bytes 0 before it, its
// result not looked at.
SignalReading readSignal(TunerDevice &device);

// The second half, once the settling pause is over: what the gauges show
// and, with the sound on, the tone restarted at the new pitch.
SignalMeterStep showSignalReading(const SignalReading &reading, ToneState &tone, bool soundOn, int soundListIndex);

// One whole tick: the status call (both bytes 0 before it, its result not
// looked at), the 100 ms wait, and with the sound on the tone restarted at the
// new pitch. The window shows the returned gauges.
SignalMeterStep signalTimerTick(TunerDevice &device, ToneState &tone, bool soundOn, int soundListIndex);

} // namespace korvane
