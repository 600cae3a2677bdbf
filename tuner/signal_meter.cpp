/*
 * Splits one meter tick into the status read, the settling wait and the display, so a front end
 * can run readSignal() and showSignalReading() apart. signalTimerTick() runs all three in that
 * order.
 */
#include "tuner/signal_meter.h"

namespace korvane {

SignalMeterStep signalMeterStep(uint8_t level, uint8_t quality, bool soundOn, int soundListIndex) {
  SignalMeterStep step;
  step.levelGauge = gaugeValue(level);
  step.qualityGauge = gaugeValue(quality);
  step.setTone = soundOn;
  // With the sound off, pitchHz stays 0 and showSignalReading() leaves the tone alone.
  if (soundOn)
    step.pitchHz = tonePitch(level, quality, soundListIndex);
  return step;
}

SignalReading readSignal(TunerDevice &device) {
  SignalReading reading;
  device.getTunerStatus(reading.level, reading.quality); // the result is not looked at
  return reading;
}

SignalMeterStep showSignalReading(const SignalReading &reading, ToneState &tone, bool soundOn, int soundListIndex) {
  const SignalMeterStep step = signalMeterStep(reading.level, reading.quality, soundOn, soundListIndex);
  if (step.setTone)
    setTonePitch(tone, step.pitchHz);
  return step;
}

SignalMeterStep signalTimerTick(TunerDevice &device, ToneState &tone, bool soundOn, int soundListIndex) {
  const SignalReading reading = readSignal(device);
  // The gauges and the tone change only once this pause after the status call is over.
  device.sleepMs(kAfterStatusMs);
  return showSignalReading(reading, tone, soundOn, soundListIndex);
}

} // namespace korvane
