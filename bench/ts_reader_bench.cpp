// The transport-stream table reader's throughput: packets of the PAT, NIT
// and SDT PIDs (every one of them parsed, the worst case for the reader) fed
// in the simulated device's 4096-byte blocks, in MB/s of packets; and the
// time from a whole NIT section's last packet to the position.

#include "ts/stream_reader.h"
#include "ts_streams.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korvane::test::ts_streams;
namespace ts = korvane::ts;

// A NIT of 40 transport streams and the other two tables, each repeated,
// as one filter's stream per PID.
std::map<uint16_t, Bytes> streams(int repeat) {
  Transponder t;
  for (uint16_t id = 2000; id < 2038; ++id)
    t.others.push_back({id, 1, SatelliteDelivery{1070000u + id, 192, 'V', 0, false, 1, 220000, 5}});
  return filterStreams(t, repeat);
}

void BM_ReadTablePackets(benchmark::State &state) {
  const auto all = streams(2000);
  size_t bytes = 0;
  for (const auto &[pid, s] : all)
    bytes += s.size();
  for (auto _ : state) {
    ts::StreamReader reader;
    for (const auto &[pid, s] : all)
      for (size_t at = 0; at < s.size(); at += 4096)
        reader.feedPackets(pid, std::span(s).subspan(at, std::min<size_t>(4096, s.size() - at)));
    if (!reader.result().positionTenthsEast || reader.counts().crcErrors != 0)
      state.SkipWithError("the tables did not read");
    benchmark::DoNotOptimize(reader.result());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadTablePackets)->Unit(benchmark::kMillisecond);

// From the packet that completes the first NIT section to the position known.
void BM_FirstNitSectionToPosition(benchmark::State &state) {
  const auto all = streams(1);
  const Bytes &nit = all.at(ts::kNitPid);
  for (auto _ : state) {
    state.PauseTiming();
    ts::StreamReader reader;
    reader.feedPackets(0, all.at(ts::kPatPid));
    reader.feedPackets(1, std::span(nit).first(nit.size() - ts::kPacketSize));
    state.ResumeTiming();
    reader.feedPackets(1, std::span(nit).last(ts::kPacketSize));
    if (reader.result().positionTenthsEast != 192)
      state.SkipWithError("no position");
  }
}
BENCHMARK(BM_FirstNitSectionToPosition)->Unit(benchmark::kMicrosecond);

} // namespace
