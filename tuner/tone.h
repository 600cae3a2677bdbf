#pragma once
// The alignment tone. Its three
// numbers are shared between the signal timer (user-interface thread) and the
// audio output's callback thread without a lock: each is one 8-byte atomic.

#include <atomic>
#include <cstdint>

namespace korvane {

struct ToneState {
  std::atomic<double> Phase{0.0};     // running phase in half periods (a sine period is 2.0)
  std::atomic<double> Step{0.0};      // pitch in Hz
  std::atomic<double> Amplitude{0.0}; // peak sample value, 32767 while sounding
};
static_assert(std::atomic<double>::is_always_lock_free, "the tone state is shared without locks");

constexpr int kToneSampleRate = 44100;
constexpr double kToneAmplitude = 32767.0;

// Fills `length` bytes of interleaved signed 16-bit stereo samples: length / 2
// samples, each sin(pi * Phase) * Amplitude truncated toward zero, and after
// each the phase advanced by Step / 44100. Both channels thus hear a sine of
// Step Hz. Returns `length`. No allocation, no lock: safe on the audio thread.
uint32_t toneStreamProc(ToneState &state, int16_t *buffer, uint32_t length);

// The sound list beside the "Sound" box: 0 "L" (level), 1 "Q" (quality).
constexpr int kSoundFollowsQuality = 1;

// The pitch in Hz: ten times the quality when the list index is 1, otherwise
// ten times the level.
double tonePitch(uint8_t level, uint8_t quality, int soundListIndex);

// The sound was switched on: the stream starts silent (the phase is kept).
void silenceTone(ToneState &state);

// A timer tick with the sound on: the sine restarts at the new pitch.
void setTonePitch(ToneState &state, double pitchHz);

// The chime that says the dish sees the satellite chosen: two rising notes,
// A5 then E6 (a fifth above), played through the tone for their times.
struct ChimeNote {
  double pitchHz;
  int ms;
};
inline constexpr ChimeNote kIdentifiedChime[] = {{880.0, 150}, {1318.5, 250}};

// A status byte as a 0 to 100 gauge shows it.
int gaugeValue(uint8_t value);

} // namespace korvane
