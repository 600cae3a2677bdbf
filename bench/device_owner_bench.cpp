// The calling thread while the device owner works on its own: the largest gap
// between two ticks of a 10 ms timer on the calling thread while the owner
// runs a cascaded DiSEqC tune with its tone burst and then a motor-like job
// (a goto, then a 1 s wait that reads the status while polling), on the
// simulated device of the build's program folder. The window keeps its ticks
// within 50 ms of each other.

#include "tuner/device_owner.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace korvane;
using Clock = std::chrono::steady_clock;

// Runs the calling thread's loop until `done` holds or 10 s have passed.
template <typename Condition> bool runUntil(Condition done) {
  QTimer wake;
  wake.start(5);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done() && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

TuneRequest cascadedTune() {
  TuneSettings s;
  s.diseqc = DiSEqCMode::Cascaded;
  s.lnbPort = 3;
  s.uncommittedPort = 7;
  s.burst = ToneBurst::B;
  return *tuneRequest(s);
}

bool motorLikeMove(TunerDevice &device) {
  device.sendDiSEqC({0xE0, 0x31, 0x6B, 0x05}, kDiSEqCOption);
  device.sleepMs(1000);
  return true;
}

void BM_CallerTickGapWhileTheOwnerTunesAndTurns(benchmark::State &state) {
  DeviceOwner owner;
  std::optional<DeviceOwnerOpening> opening;
  uint64_t lastTune = 0, lastJob = 0;
  QObject receiver;
  QObject::connect(&owner, &DeviceOwner::opened, &receiver, [&](const DeviceOwnerOpening &o) { opening = o; });
  QObject::connect(&owner, &DeviceOwner::tuned, &receiver, [&](const TuneReport &r) { lastTune = r.id; });
  QObject::connect(&owner, &DeviceOwner::jobFinished, &receiver, [&](const JobReport &r) { lastJob = r.id; });
  owner.open(KORVANE_BIN_DIR, "Test");
  if (!runUntil([&] { return opening.has_value(); }) || !opening->opening.ok()) {
    state.SkipWithError("the simulated device did not open");
    return;
  }
  owner.startPolling();

  double largestMs = 0;
  for (auto _ : state) {
    std::vector<Clock::time_point> ticks;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
    const auto start = Clock::now();
    timer.start(10);
    const uint64_t tune = owner.tune(cascadedTune());
    const bool tuned = runUntil([&] { return lastTune == tune; });
    const uint64_t job = owner.runJob(motorLikeMove, {true});
    const bool moved = runUntil([&] { return lastJob == job; });
    const auto end = Clock::now();
    timer.stop();
    if (!tuned || !moved) {
      state.SkipWithError("the owner did not report");
      return;
    }
    ticks.push_back(end);
    auto largest = ticks.front() - start;
    for (size_t i = 1; i < ticks.size(); ++i)
      largest = std::max(largest, ticks[i] - ticks[i - 1]);
    largestMs = std::max(largestMs, std::chrono::duration<double, std::milli>(largest).count());
  }
  owner.stopPolling();
  state.counters["largest_gap_ms"] = largestMs;
  state.counters["within_50ms"] = largestMs <= 50 ? 1 : 0;
}
BENCHMARK(BM_CallerTickGapWhileTheOwnerTunesAndTurns)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
