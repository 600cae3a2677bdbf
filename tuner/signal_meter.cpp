#include "tuner/signal_meter.h"

namespace korvane {

SignalMeterStep signalMeterStep(uint8_t level, uint8_t quality, bool soundOn, int soundListIndex) {
  SignalMeterStep step;
  step.levelGauge = gaugeValue(level);
  step.qualityGauge = gaugeValue(quality);
  step.setTone = soundOn;
  if (soundOn)
    step.pitchHz = tonePitch(level, quality, soundListIndex);
  return step;
}

SignalMeterStep signalTimerTick(TunerDevice &device, ToneState &tone, bool soundOn, int soundListIndex) {
  uint8_t level = 0, quality = 0;
  device.getTunerStatus(level, quality);
  device.sleepMs(kAfterStatusMs);
  const SignalMeterStep step = signalMeterStep(level, quality, soundOn, soundListIndex);
  if (step.setTone)
    setTonePitch(tone, step.pitchHz);
  return step;
}

} // namespace korvane
