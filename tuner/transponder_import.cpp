#include "tuner/transponder_import.h"

#include "tuner/integer_text.h"
#include "tuner/text_lines.h"

#include <string_view>

namespace korvane {

namespace {

constexpr std::string_view kFrequencyEnd = "</b><br>tp";

// Line j of the page, or an empty line past its end.
std::string_view lineAt(const std::vector<std::string> &lines, size_t j) {
  return j < lines.size() ? std::string_view(lines[j]) : std::string_view{};
}

// "11727 V</b><br>tp": the text up to the end marker less its last two
// characters is the frequency, the character before the marker the
// polarization. Without the end marker both stay empty.
void readFrequency(std::string_view line, size_t p, TTransponder &row) {
  const size_t q = line.find(kFrequencyEnd, p);
  if (q == std::string_view::npos || q < p + 2)
    return;
  row.FreqMHz = parseInteger(line.substr(p, q - p - 2)).value_or(0);
  row.Polarization = std::string(1, line[q - 1]);
}

// "27500-3/4": the text before the dash is the symbol rate; of the three
// characters after it the first and third are the code rate ("34").
void readSymbolRate(std::string_view line, TTransponder &row) {
  const size_t b = line.find(kSymbolRateMarker);
  const size_t p = b + std::string_view(kSymbolRateMarker).size();
  const size_t d = line.find('-', p);
  if (d == std::string_view::npos)
    return;
  row.SymbolRateKs = parseInteger(line.substr(p, d - p)).value_or(0);
  std::string fec(line.substr(d + 1, 3));
  if (fec.size() == 3)
    fec = std::string{fec[0], fec[2]};
  row.FecText = fec;
}

} // namespace

std::vector<TTransponder> importTransponderPage(const std::string &page) {
  const std::vector<std::string> lines = splitLines(page);
  const std::string_view frequencyMarker(kFrequencyMarker);
  std::vector<TTransponder> rows;
  for (size_t j = 0; j < lines.size(); ++j) {
    const std::string_view line(lines[j]);
    const size_t a = line.find(frequencyMarker);
    if (a == std::string_view::npos)
      continue;
    TTransponder row;
    readFrequency(line, a + frequencyMarker.size(), row);
    // Each transponder has its own symbol rate and code rate: without its
    // symbol-rate line they stay at their defaults, not the previous row's.
    const std::string_view rateLine = lineAt(lines, j + 5);
    if (rateLine.find(kSymbolRateMarker) != std::string_view::npos) {
      readSymbolRate(rateLine, row);
      if (lineAt(lines, j + 4).find("DVB-S2") != std::string_view::npos)
        row.FecText += ",S2";
    }
    rows.push_back(row);
  }
  return rows;
}

} // namespace korvane
