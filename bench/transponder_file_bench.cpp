// A transponder file of the most rows it may hold (65,536), read from and
// written to a file on the disk as `korvane transponders` and the import do,
// and a chart page of as many transponders imported. Reported as rows per
// second; the write includes the safe save's sync to the disk.

#include "program_copy.h"
#include "tuner/transponder_file.h"
#include "tuner/transponder_import.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace korvane;

constexpr int kRows = kMaxTransponderRows;

std::vector<Transponder> rows() {
  std::vector<Transponder> out;
  for (int i = 0; i < kRows; ++i)
    out.push_back(transponderFromLine(std::to_string(10700 + i % 2050) + (i % 2 ? ",V" : ",H") + ",27500," +
                                      (i % 3 ? "34" : "23,S2")));
  return out;
}

const TransponderFileHeader kHeader{"0130", "Hot Bird 13C", "11.12.2026", 9837, "https://www.example.org/korvane/"};

void BM_ReadTransponderFile(benchmark::State &state) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  writeTransponderFile(path, kHeader, rows());
  for (auto _ : state) {
    const Result<TransponderRows> file = readTransponderFile(path);
    if (!file || file->rows.size() != size_t(kRows))
      state.SkipWithError("the rows did not read back");
    benchmark::DoNotOptimize(file->rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadTransponderFile)->Unit(benchmark::kMillisecond);

// Over a file of the same rows, as a second import of the same page does.
void BM_WriteTransponderFile(benchmark::State &state) {
  test::TempFolder folder;
  const std::string path = TransponderFile(folder.folder(), "0130");
  const std::vector<Transponder> all = rows();
  writeTransponderFile(path, kHeader, all);
  for (auto _ : state)
    if (!writeTransponderFile(path, kHeader, all))
      state.SkipWithError("the file was not written");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WriteTransponderFile)->Unit(benchmark::kMillisecond);

void BM_ImportChartPage(benchmark::State &state) {
  std::string page;
  for (int i = 0; i < kRows; ++i)
    page += std::string(kFrequencyMarker) + std::to_string(10700 + i % 2050) + " V</b><br>tp</font></td>\r\n" +
            "<td>name</td>\r\n<td>beam</td>\r\n<td>Europe</td>\r\n<td>DVB-S2</td>\r\n" + kSymbolRateMarker +
            "27500-3/4</font></td>\r\n";
  for (auto _ : state)
    benchmark::DoNotOptimize(readChartPage(page).rows.data());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportChartPage)->Unit(benchmark::kMillisecond);

} // namespace
