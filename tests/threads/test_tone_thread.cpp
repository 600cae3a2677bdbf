// The tone through the real sound output on ALSA's null device: the audio
// library's thread runs the synthesis while this thread, as the signal timer
// does, sets a new pitch again and again. The three shared numbers are
// atomics; the thread sanitizer watches the rest.

#include "platform/audio_output.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace korvane;
using namespace std::chrono_literals;

TEST(ToneThread, TheAudioThreadPlaysWhileThePitchChanges) {
  test::TempFolder folder;
  const auto config = folder.path() / "asound.conf";
  test::writeFile(config, "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
  ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);

  ToneState tone;
  auto output = makeAudioOutput();
  ASSERT_TRUE(output->versionAccepted());
  const Status started = output->initialise();
  ASSERT_TRUE(started) << started.error;
  const Status opened = output->createStream(tone);
  ASSERT_TRUE(opened) << opened.error;
  silenceTone(tone);
  const Status playing = output->play();
  ASSERT_TRUE(playing) << playing.error;

  const auto deadline = std::chrono::steady_clock::now() + 10s;
  for (int tick = 0; output->callbacks() < 20 && std::chrono::steady_clock::now() < deadline; ++tick) {
    setTonePitch(tone, tonePitch(static_cast<uint8_t>(tick % 101), 0, 0));
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_GE(output->callbacks(), 20);
  EXPECT_TRUE(std::isfinite(tone.Phase.load()));

  output->release();
  const long stopped = output->callbacks();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(output->callbacks(), stopped) << "the stream went on after release";
  ::unsetenv("ALSA_CONFIG_PATH");
}
