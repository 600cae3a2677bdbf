// The Tuner tab's signal gauges, their polling timer and the alignment tone.
#include "app/tabs/tuner_tab.h"

#include "app/views/signal_history_chart.h"
#include "app/widgets/gauge.h"
#include "tuner/signal_meter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QTimer>

namespace korvane {

void TunerTab::onSignalTimer() {
  // The readings come from the device's thread (onReading); here the meter
  // only looks at the age of the last one. A meter that has had none for a
  // second is stale as much as one whose device stopped answering.
  if (shutDown_ || !deviceOpen_)
    return;
  const DeviceReading last = owner_.latestReading();
  const auto now = std::chrono::steady_clock::now();
  const bool stale = isStale(last, now) && meterClock_.elapsed() >= kReadingFreshFor.count();
  if (stale && !readingStale()) {
    showStale(true);
    // No tone for a level the dish may no longer have.
    silenceTone(tone_);
  }
}

void TunerTab::startMeter() {
  if (shutDown_)
    return;
  if (!signalTimer_->isActive()) {
    meterClock_.restart();
    signalTimer_->start();
  }
  owner_.startPolling(kSignalTimerMs);
}

void TunerTab::onReading(const DeviceReading &reading) {
  if (shutDown_ || !deviceOpen_ || !signalTimer_->isActive())
    return;
  showSignal(SignalReading{reading.level, reading.quality}, reading.details);
}

void TunerTab::stopSignalTimer() {
  signalTimer_->stop();
  owner_.stopPolling();
}

bool TunerTab::readingStale() const { return levelBar_->stale(); }

void TunerTab::showStale(bool stale) {
  levelBar_->setStale(stale);
  qualityBar_->setStale(stale);
}

void TunerTab::showSignal(const SignalReading &reading, const std::optional<TSignalDetails> &details) {
  const int soundList = soundSourceList_->findText(soundSourceList_->currentText()); // a typed text counts as "L"
  // The chime has the tone for its notes.
  const bool toneFollows = soundCheck_->isChecked() && !chimePlaying_;
  const SignalMeterStep step = showSignalReading(reading, tone_, toneFollows, soundList);
  showStale(false);
  levelBar_->setValue(step.levelGauge);
  qualityBar_->setValue(step.qualityGauge);
  recordSignal(step.levelGauge, step.qualityGauge);
  publishToPhones(step.levelGauge, step.qualityGauge, details);
}

void TunerTab::recordSignal(int levelGauge, int qualityGauge) {
  history_.add(signalClock_.nsecsElapsed() / 1e9, levelGauge, qualityGauge);
  chart_->update();
}

void TunerTab::onResetPeakClicked() {
  history_.resetPeaks();
  chart_->update();
}

void TunerTab::setAudioOutput(std::unique_ptr<AudioOutput> output) {
  if (audio_)
    audio_->release();
  audio_ = std::move(output);
}

AudioOutput *TunerTab::audioOutput() {
  if (!audio_)
    audio_ = makeAudioOutput();
  return audio_.get();
}

void TunerTab::showSoundError(const char *message, const std::string &reason) {
  // What the sound system said, in words, and what to do; Sound goes off
  // again, so the box shows what is really happening.
  audio_->release();
  soundCheck_->setChecked(false);
  soundSourceList_->setEnabled(false);
  context_.messages->error(tr("%1: %2.\n\nSound is switched off. Connect speakers or headphones, or close the "
                              "program that holds the sound device, then tick Sound again.")
                               .arg(tr(message), QString::fromStdString(reason))
                               .toStdString(),
                           errorCaption());
}

void TunerTab::onSoundToggled() {
  AudioOutput &audio = *audioOutput();
  if (!soundCheck_->isChecked()) {
    audio.release();
    soundSourceList_->setEnabled(false);
    return;
  }
  soundSourceList_->setEnabled(true);
  if (!audio.versionAccepted()) {
    context_.messages->error(tr("An incorrect version of BASS.DLL was loaded").toStdString(), "");
    emit quitRequested();
    return;
  }
  if (const Status started = audio.initialise(); !started) {
    showSoundError(QT_TR_NOOP("The sound system could not be started"), started.error);
    return;
  }
  if (const Status opened = audio.createStream(tone_); !opened) {
    showSoundError(QT_TR_NOOP("The sound output could not be opened"), opened.error);
    return;
  }
  silenceTone(tone_); // the stream starts silent; the next tick sets the pitch
  if (const Status playing = audio.play(); !playing)
    showSoundError(QT_TR_NOOP("The sound could not be started"), playing.error);
}

} // namespace korvane
