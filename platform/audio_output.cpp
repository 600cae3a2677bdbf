#include "platform/audio_output.h"

#include <portaudio.h>

#include <atomic>

namespace korvane {
namespace {

class PortAudioOutput final : public AudioOutput {
public:
  ~PortAudioOutput() override { release(); }

  bool versionAccepted() override {
    // Built against the v19 interface: any v19 library serves.
    return (Pa_GetVersion() >> 16) == 19;
  }

  bool initialise() override {
    if (initialised_)
      return true;
    const PaError e = Pa_Initialize();
    if (e != paNoError)
      return fail(e);
    initialised_ = true;
    return true;
  }

  bool createStream(ToneState &state) override {
    state_ = &state;
    const PaError e = Pa_OpenDefaultStream(&stream_, 0, 2, paInt16, kToneSampleRate, paFramesPerBufferUnspecified,
                                           &PortAudioOutput::fill, this);
    if (e != paNoError) {
      stream_ = nullptr;
      return fail(e);
    }
    return true;
  }

  bool play() override {
    if (stream_ == nullptr)
      return fail(paBadStreamPtr);
    const PaError e = Pa_StartStream(stream_);
    return e == paNoError ? true : fail(e);
  }

  void release() override {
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

  int errorCode() const override { return lastError_; }
  long callbacks() const override { return callbacks_.load(); }

private:
  bool fail(PaError e) {
    lastError_ = e;
    return false;
  }

  // On the audio thread: 16-bit stereo frames, four bytes each.
  static int fill(const void *, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *,
                  PaStreamCallbackFlags, void *user) {
    auto *self = static_cast<PortAudioOutput *>(user);
    ToneStreamProc(*self->state_, static_cast<int16_t *>(output), static_cast<uint32_t>(frames * 4));
    self->callbacks_.fetch_add(1, std::memory_order_relaxed);
    return paContinue;
  }

  PaStream *stream_ = nullptr;
  ToneState *state_ = nullptr;
  bool initialised_ = false;
  int lastError_ = 0;
  std::atomic<long> callbacks_{0};
};

} // namespace

std::unique_ptr<AudioOutput> makeAudioOutput() { return std::make_unique<PortAudioOutput>(); }

} // namespace korvane
