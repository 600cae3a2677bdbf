#include "platform/audio_output.h"

#include <portaudio.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {
namespace {

// Points standard error at /dev/null while it lives. The sound libraries'
// diagnostics go there; a line another thread prints meanwhile is lost too,
// which is why it lives only as long as one library call.
class QuietStandardError {
public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0)
      ::dup2(null, STDERR_FILENO);
    if (null >= 0)
      ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0)
      return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError &) = delete;
  QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
  int saved_ = -1;
};

// What a PortAudio error means for someone who wants to hear the tone.
const char *meaningOf(PaError e) {
  switch (e) {
  case paInvalidDevice:
    return "no sound output device was found";
  case paDeviceUnavailable:
    return "the sound device is missing or in use";
  case paUnanticipatedHostError:
    return "the sound system could not open the sound device";
  case paInvalidSampleRate:
    return "the sound device cannot play at 44100 Hz";
  case paSampleFormatNotSupported:
    return "the sound device cannot play 16-bit samples";
  case paInvalidChannelCount:
    return "the sound device cannot play two channels";
  case paInsufficientMemory:
    return "there is not enough memory for the sound";
  default:
    return "the sound system failed";
  }
}

class PortAudioOutput final : public AudioOutput {
public:
  ~PortAudioOutput() override { release(); }

  bool versionAccepted() override {
    // Built against the v19 interface: any v19 library serves.
    return (Pa_GetVersion() >> 16) == 19;
  }

  Status initialise() override {
    if (initialised_)
      return Status::ok();
    const QuietStandardError quiet;
    const PaError e = Pa_Initialize();
    if (e != paNoError)
      return failure(e);
    initialised_ = true;
    return Status::ok();
  }

  Status createStream(ToneState &state) override {
    state_ = &state;
    const QuietStandardError quiet;
    const PaError e = Pa_OpenDefaultStream(&stream_, 0, 2, paInt16, kToneSampleRate, paFramesPerBufferUnspecified,
                                           &PortAudioOutput::fill, this);
    if (e != paNoError) {
      stream_ = nullptr;
      return failure(e);
    }
    return Status::ok();
  }

  Status play() override {
    if (stream_ == nullptr)
      return failure(paBadStreamPtr);
    const QuietStandardError quiet;
    const PaError e = Pa_StartStream(stream_);
    return e == paNoError ? Status::ok() : failure(e);
  }

  void release() override {
    if (stream_ == nullptr && !initialised_)
      return;
    const QuietStandardError quiet;
    if (stream_ != nullptr) {
      Pa_StopStream(stream_);
      Pa_CloseStream(stream_);
      stream_ = nullptr;
    }
    if (initialised_) {
      Pa_Terminate();
      initialised_ = false;
    }
  }

  long callbacks() const override { return callbacks_.load(); }

private:
  // What `e` means, with the library's own words and code.
  static Status failure(PaError e) {
    return Status::fail(std::string(meaningOf(e)) + " (PortAudio: " + Pa_GetErrorText(e) + ", error code " +
                        std::to_string(e) + ")");
  }

  // On the audio thread: 16-bit stereo frames, four bytes each.
  static int fill(const void *, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *,
                  PaStreamCallbackFlags, void *user) {
    auto *self = static_cast<PortAudioOutput *>(user);
    toneStreamProc(*self->state_, static_cast<int16_t *>(output), static_cast<uint32_t>(frames * 4));
    self->callbacks_.fetch_add(1, std::memory_order_relaxed);
    return paContinue;
  }

  PaStream *stream_ = nullptr;
  ToneState *state_ = nullptr;
  bool initialised_ = false;
  std::atomic<long> callbacks_{0};
};

} // namespace

std::unique_ptr<AudioOutput> makeAudioOutput() { return std::make_unique<PortAudioOutput>(); }

} // namespace korvane
