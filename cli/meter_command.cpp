// korvane meter: tune, then read the signal every 200 ms like the window's
// signal timer, optionally sounding the alignment tone. Each line shows the
// reading and the highest level and quality so far, so an installer turning
// the dish sees whether the last turn helped. The satellite's position, read
// from the transport stream's tables, is printed once it is known.

#include "cli/command.h"
#include "cli/device_session.h"
#include "cli/identification_lines.h"
#include "cli/interrupt.h"
#include "cli/signal_details.h"
#include "platform/audio_output.h"
#include "tuner/identify_session.h"
#include "tuner/signal_history.h"
#include "tuner/signal_meter.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace korvane::cli {
namespace {

// The sound list's "L" entry: the pitch follows the level.
constexpr int kToneFollowsLevel = 0;

// Releases the sound output on every way out.
struct SoundGuard {
  std::unique_ptr<AudioOutput> audio;
  ~SoundGuard() {
    if (audio)
      audio->release();
  }
};

} // namespace

CommandOutcome runMeter(const ParsedCommand &cmd, CommandContext &ctx) {
  DeviceSession session;
  if (const Status opened = openCommandDevice(session, ctx.programFolder, cmd.device); !opened)
    return CommandOutcome::failed(opened.error);
  // A plug-in that reads the frontend itself (LinuxDVB) adds its readings.
  const TDVBGetSignalDetails getDetails = signalDetailsFunction(session.module());

  ToneState tone;
  SoundGuard sound;
  if (cmd.tone) {
    sound.audio = makeAudioOutput();
    AudioOutput &audio = *sound.audio;
    if (!audio.versionAccepted())
      return CommandOutcome::failed("the sound library is not a version this program was built for");
    if (Status started = audio.initialise(); !started)
      return CommandOutcome::failed(std::move(started).withContext("the sound output could not be initialised").error);
    if (Status opened = audio.createStream(tone); !opened)
      return CommandOutcome::failed(std::move(opened).withContext("the sound stream could not be created").error);
    silenceTone(tone);
    if (Status playing = audio.play(); !playing)
      return CommandOutcome::failed(std::move(playing).withContext("the sound stream could not be started").error);
  }

  const TuneResult tune = tuneDevice(cmd.tune, session.device());
  if (tune.outcome == TuneOutcome::InvalidInput)
    return CommandOutcome::usage(tune.error);
  if (tune.outcome == TuneOutcome::Refused)
    ctx.err << "korvane: the device refused the tune; the signal is read all the same\n";

  SignalHistory history;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  IdentifySession identify; // ends before the device closes
  identify.start(session.device(), 0.0);
  bool positionShown = false;
  const int ticks = cmd.seconds * 1000 / kSignalTimerMs;
  for (int k = 1; k <= ticks && !interrupted(); ++k) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(k * kSignalTimerMs));
    if (interrupted())
      break;
    const SignalMeterStep step = signalTimerTick(session.device(), tone, cmd.tone, kToneFollowsLevel);
    const double seconds = k * kSignalTimerMs / 1000.0;
    history.add(seconds, step.levelGauge, step.qualityGauge);
    char line[128];
    std::snprintf(line, sizeof line, "t=%.1f level=%d quality=%d peak_level=%d peak_quality=%d", seconds,
                  step.levelGauge, step.qualityGauge, history.peakLevel().value_or(0),
                  history.peakQuality().value_or(0));
    ctx.out << line;
    // The plug-in's details are of the status read the tick just made.
    TSignalDetails details{};
    if (getDetails != nullptr && getDetails(&details) != 0)
      ctx.out << signalDetailsText(details);
    ctx.out << std::endl;
    identify.poll(std::chrono::duration<double>(Clock::now() - start).count());
    if (identify.positionKnown() && !positionShown) {
      positionShown = true;
      ctx.out << "orbital_position: " << ts::positionText(*identify.result().positionTenthsEast) << '\n'
              << "position_source: " << positionSourceText(identify.result().source) << std::endl;
    }
  }
  return CommandOutcome::done();
}

} // namespace korvane::cli
