// The soak run: the signal meter polling every 200 ms with the tone playing on
// ALSA's null sound device, and filters of the device deleted and set again on
// every tick, for ten minutes (or --seconds N). It prints the process's
// resident memory, thread count and open files after a short warm-up, every
// minute, and at the end, and exits with 1 when any of them grew.
//
//   soak [--seconds N] [--device NAME]      (device Test by default)

#include "common/program_folder.h"
#include "platform/audio_output.h"
#include "program_copy.h"
#include "tuner/device_plugin.h"
#include "tuner/signal_meter.h"
#include "tuner/tune.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace korvane;
using namespace std::chrono;

namespace {

struct Usage {
  long rssKiB = 0;
  long threads = 0;
  long files = 0;
};

long statusField(const char *name) {
  std::ifstream in("/proc/self/status");
  const size_t length = std::strlen(name);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
      return std::atol(line.c_str() + length + 1);
  return -1;
}

Usage usage() {
  Usage u;
  u.rssKiB = statusField("VmRSS");
  u.threads = statusField("Threads");
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++u.files;
  return u;
}

void print(const char *when, double seconds, const Usage &u, long ticks, long deliveries) {
  std::printf("%-6s %7.1f s  rss %6ld KiB  threads %3ld  files %3ld  ticks %6ld  deliveries %8ld\n", when, seconds,
              u.rssKiB, u.threads, u.files, ticks, deliveries);
  std::fflush(stdout);
}

std::atomic<long> gDeliveries{0};

int32_t KV_CALL delivered(const uint8_t *, int32_t, int32_t) {
  gDeliveries.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  long seconds = 600;
  std::string device = "Test";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0)
      seconds = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--device") == 0)
      device = argv[i + 1];
  }

  // A copy of the program folder, with replay files for five filters.
  test::ProgramCopy program;
  constexpr int kFilters = 5;
  for (int pid = 18; pid < 18 + kFilters; ++pid) {
    std::string bytes(4096 * 4, static_cast<char>(pid));
    bytes.replace(0, 4, std::string{'\xFF', '\xFF', '\xE0', '\x00'}); // 448 kbit/s: a block every 66 ms
    test::writeFile(program.device() / ("Filter_" + std::to_string(pid) + ".dat"), bytes);
  }
  const auto alsa = program.path() / "asound.conf";
  test::writeFile(alsa, "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
  ::setenv("ALSA_CONFIG_PATH", alsa.c_str(), 1);

  DevicePlugin plugin;
  if (!loadDevicePlugin(plugin, program.folder(), device) || plugin.DVBOpen(0) == 0) {
    std::fprintf(stderr, "soak: the device %s could not be loaded and opened\n", device.c_str());
    return 2;
  }
  PluginTunerDevice tuner(plugin);
  if (!tuneDevice(TuneSettings{}, tuner).ok())
    std::fprintf(stderr, "soak: the device refused the tune; polling anyway\n");

  ToneState tone;
  auto sound = makeAudioOutput();
  Status playing = sound->versionAccepted() ? sound->initialise() : Status::fail("another version of the library");
  if (playing)
    playing = sound->createStream(tone);
  if (playing)
    playing = sound->play();
  if (!playing) {
    std::fprintf(stderr, "soak: no sound output: %s\n", playing.error.c_str());
    return 2;
  }

  int32_t handles[kFilters] = {};
  for (int i = 0; i < kFilters; ++i)
    handles[i] = plugin.DVBAddFilter(static_cast<uint16_t>(18 + i), delivered, 0, nullptr, nullptr, 0);

  const auto start = steady_clock::now();
  const auto elapsed = [&] { return duration<double>(steady_clock::now() - start).count(); };
  const double warmUp = seconds >= 60 ? 10.0 : seconds / 6.0;
  Usage first{}, last{};
  bool measured = false;
  double nextReport = 60.0;
  long ticks = 0;
  while (elapsed() < static_cast<double>(seconds)) {
    const auto tickStart = steady_clock::now();
    signalTimerTick(tuner, tone, true, 0); // status, the 100 ms wait, the pitch
    const int i = static_cast<int>(ticks % kFilters);
    if (handles[i] > 0)
      plugin.DVBDelFilter(handles[i]);
    handles[i] = plugin.DVBAddFilter(static_cast<uint16_t>(18 + i), delivered, 0, nullptr, nullptr, 0);
    ++ticks;
    std::this_thread::sleep_until(tickStart + milliseconds(kSignalTimerMs));

    if (!measured && elapsed() >= warmUp) {
      first = usage();
      measured = true;
      print("start", elapsed(), first, ticks, gDeliveries.load());
    } else if (measured && elapsed() >= nextReport) {
      print("", elapsed(), usage(), ticks, gDeliveries.load());
      nextReport += 60.0;
    }
  }
  last = usage();
  print("end", elapsed(), last, ticks, gDeliveries.load());

  sound->release();
  plugin.DVBClose();
  unloadDevicePlugin(plugin);

  // Allow the allocator's page-sized jitter, nothing more.
  const bool grew = last.rssKiB > first.rssKiB + 1024 || last.threads > first.threads || last.files > first.files;
  std::printf("%s: rss %+ld KiB, threads %+ld, files %+ld over %.0f s, %.1f deliveries a second\n",
              grew ? "GREW" : "steady", last.rssKiB - first.rssKiB, last.threads - first.threads,
              last.files - first.files, elapsed(), static_cast<double>(gDeliveries.load()) / elapsed());
  return grew ? 1 : 0;
}
