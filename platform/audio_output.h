#pragma once
// The tone's sound output: a 44100 Hz, 2-channel, signed 16-bit output stream
// whose samples the tone synthesis fills on the audio library's own thread.
// What the sound libraries print of their own while they look for devices and
// open, start or close the stream (dozens of lines from ALSA and JACK on a
// computer without a sound card) is kept off standard error: a failure is
// told by the caller, in one line, from the failed call's message.

#include "common/result.h"
#include "tuner/tone.h"

#include <memory>
#include <string>

namespace korvane {

class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  // The audio library is one this program was built for.
  virtual bool versionAccepted() = 0;
  // These three fail with what the failure means, in one line for a person:
  // "no sound output device was found (PortAudio: Invalid device, error code
  // -9996)".
  virtual Status initialise() = 0;
  // A stream pulling its samples from ToneStreamProc over `state`.
  virtual Status createStream(ToneState &state) = 0;
  virtual Status play() = 0;
  // Stops and releases the stream and the library; safe to call in any state.
  virtual void release() = 0;
  // How many times the stream asked for samples (the tests watch it).
  virtual long callbacks() const = 0;
};

std::unique_ptr<AudioOutput> makeAudioOutput();

} // namespace korvane
