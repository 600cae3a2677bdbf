#include "tuner/transponder_import.h"

#include "tuner/integer_text.h"
#include "tuner/text_lines.h"
#include "tuner/transponder_file.h"

#include <string_view>

namespace korvane {

namespace {

constexpr std::string_view kFrequencyEnd = "</b><br>tp";

// "11727 V</b><br>tp": the text up to the end marker less its last two
// characters is the frequency, the character before the marker the
// polarization. Without the end marker the frequency stays 0 and the
// polarization unknown.
void readFrequency(std::string_view line, size_t p, Transponder &row) {
  row.polarization = Polarization::Unknown;
  const size_t q = line.find(kFrequencyEnd, p);
  if (q == std::string_view::npos || q < p + 2)
    return;
  row.frequencyMhz = parseInteger(line.substr(p, q - p - 2)).value_or(0);
  row.polarization = polarizationOfLetter(line.substr(q - 1, 1));
}

// "27500-3/4": the text before the dash is the symbol rate; of the three
// characters after it the first and third are the code rate ("34").
void readSymbolRate(std::string_view line, Transponder &row) {
  const size_t b = line.find(kSymbolRateMarker);
  const size_t p = b + std::string_view(kSymbolRateMarker).size();
  const size_t d = line.find('-', p);
  if (d == std::string_view::npos)
    return;
  row.symbolRateKsps = parseInteger(line.substr(p, d - p)).value_or(0);
  std::string fec(line.substr(d + 1, 3));
  if (fec.size() == 3)
    fec = std::string{fec[0], fec[2]};
  readFecFileText(fec, row);
}

} // namespace

ChartPageRows readChartPage(std::string_view page) {
  const std::string_view frequencyMarker(kFrequencyMarker);
  // A transponder's row waits for the lines four and five further on.
  struct Pending {
    size_t row;  // its place in rows
    size_t line; // its frequency line
    bool s2 = false;
  };
  std::vector<Pending> pending;
  ChartPageRows read;
  size_t j = 0;
  forEachLine(page, [&](std::string_view line) {
    for (Pending &p : pending) {
      if (j == p.line + 4)
        p.s2 = line.find("DVB-S2") != std::string_view::npos;
      // Each transponder has its own symbol rate and code rate: without its
      // symbol-rate line they stay at their defaults, not the previous row's.
      if (j == p.line + 5 && line.find(kSymbolRateMarker) != std::string_view::npos) {
        Transponder &row = read.rows[p.row];
        readSymbolRate(line, row);
        if (p.s2) {
          row.system = DeliverySystem::DvbS2;
          row.modulation = carrierModulation(row.system, Modulation::Auto);
        }
      }
    }
    std::erase_if(pending, [&](const Pending &p) { return j >= p.line + 5; });

    if (const size_t a = line.find(frequencyMarker); a != std::string_view::npos) {
      if (read.rows.size() < static_cast<size_t>(kMaxTransponderRows)) {
        Transponder row;
        readFrequency(line, a + frequencyMarker.size(), row);
        read.rows.push_back(row);
        pending.push_back({read.rows.size() - 1, j});
      } else {
        ++read.dropped; // a file could not hold it
      }
    }
    ++j;
  });
  return read;
}

std::vector<Transponder> importTransponderPage(const std::string &page) { return readChartPage(page).rows; }

std::string droppedRowsMessage(const ChartPageRows &page) {
  const std::string kept = std::to_string(page.rows.size());
  return "The page lists " + std::to_string(page.rows.size() + page.dropped) +
         " transponders; a transponder file holds at most " + std::to_string(kMaxTransponderRows) + ": the first " +
         kept + " were kept and " + std::to_string(page.dropped) + " left out.";
}

} // namespace korvane
