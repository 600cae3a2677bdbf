#include "cli/csv.h"

#include "cli/terminal_text.h"

namespace korvane::cli {

std::string csvField(const std::string &field) {
  // Fields often come from files and pages: their control characters are
  // shown as escapes, so none reaches the terminal or splits a line.
  const std::string text = terminalText(field);
  if (text.find_first_of(",\"") == std::string::npos)
    return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csvLine(std::initializer_list<std::string> fields) {
  std::string line;
  bool first = true;
  for (const std::string &f : fields) {
    if (!first)
      line += ',';
    first = false;
    line += csvField(f);
  }
  return line;
}

std::string transponderCsv(const Transponder &row) {
  return csvLine({std::to_string(row.frequencyMhz), std::string(polarizationLetter(row.polarization)),
                  std::to_string(row.symbolRateKsps), fecFileText(row)});
}

} // namespace korvane::cli
