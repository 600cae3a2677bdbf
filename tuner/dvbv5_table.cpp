#include "tuner/dvbv5_table.h"

#include "tuner/text_lines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace korvane {
namespace {

// One [section] as it is read.
struct Entry {
  size_t line = 0; // of its [section] line
  std::string delivery;
  std::optional<std::string> frequency, polarization, symbolRate, fec;
};

std::string upper(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The entry as a row, or why it is left out.
void finish(const Entry &e, const std::string &name, TransponderSet &into) {
  const std::string where = name + " line " + std::to_string(e.line);
  const auto leftOut = [&](const std::string &why) { into.warn(where + ": " + why + "; left out"); };
  const std::string delivery = e.delivery.empty() ? std::string("DVBS") : e.delivery;
  if (delivery != "DVBS" && delivery != "DVBS2")
    return leftOut("a " + delivery + " entry, not DVB-S or DVB-S2");
  if (!e.frequency)
    return leftOut("no FREQUENCY");
  const auto khz = parseDigits(*e.frequency);
  if (!khz)
    return leftOut("FREQUENCY " + *e.frequency + " is not a number of kHz");
  if (const auto problem = frequencyProblem(*khz))
    return leftOut(*problem);
  if (!e.symbolRate)
    return leftOut("no SYMBOL_RATE");
  const auto sps = parseDigits(*e.symbolRate);
  if (!sps)
    return leftOut("SYMBOL_RATE " + *e.symbolRate + " is not a number of symbols/s");
  if (const auto problem = symbolRateProblem(*sps))
    return leftOut(*problem);
  if (!e.polarization)
    return leftOut("no POLARIZATION");
  const auto pol = polarizationLetter(*e.polarization);
  if (!pol)
    return leftOut("POLARIZATION " + *e.polarization + " is none of HORIZONTAL, VERTICAL, LEFT, RIGHT");
  const auto fec = fecTextOfCodeRate(e.fec.value_or(""), delivery == "DVBS2");
  if (!fec)
    return leftOut("INNER_FEC " + *e.fec + " is no code rate");
  Transponder row;
  row.frequencyMhz = megahertzOf(*khz);
  row.symbolRateKsps = kilosymbolsOf(*sps);
  row.Polarization = *pol;
  row.FecText = *fec;
  into.add(row, where);
}

const char *polarizationWord(const std::string &letter) {
  if (letter == "V")
    return "VERTICAL";
  if (letter == "H")
    return "HORIZONTAL";
  if (letter == "L")
    return "LEFT";
  return "RIGHT";
}

} // namespace

void readDvbv5Table(std::string_view text, const std::string &name, TransponderSet &into) {
  std::optional<Entry> entry;
  size_t lineNumber = 0;
  bool strayWarned = false;
  forEachLine(text, [&](std::string_view raw) {
    ++lineNumber;
    const std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == '#')
      return;
    if (line.front() == '[') {
      if (entry)
        finish(*entry, name, into);
      entry = Entry{};
      entry->line = lineNumber;
      return;
    }
    const size_t eq = line.find('=');
    if (!entry || eq == std::string_view::npos) {
      if (!strayWarned)
        into.warn(name + " line " + std::to_string(lineNumber) + ": " +
                  (entry ? "a line without '='" : "a value before the first [section]") + "; passed over");
      strayWarned = true;
      return;
    }
    const std::string key = upper(trimmed(line.substr(0, eq)));
    const std::string value(trimmed(line.substr(eq + 1)));
    if (key == "DELIVERY_SYSTEM")
      entry->delivery = upper(value);
    else if (key == "FREQUENCY")
      entry->frequency = value;
    else if (key == "POLARIZATION")
      entry->polarization = value;
    else if (key == "SYMBOL_RATE")
      entry->symbolRate = value;
    else if (key == "INNER_FEC")
      entry->fec = value;
  });
  if (entry)
    finish(*entry, name, into);
}

std::optional<PositionTenths> positionOfScanTableName(std::string_view fileName) {
  const size_t cut = fileName.find_last_of("-_");
  if (cut == std::string_view::npos)
    return std::nullopt;
  return parsePositionText(fileName.substr(cut + 1));
}

std::vector<std::string> scanTablesAt(const std::string &folder, PositionTenths position) {
  std::vector<std::string> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    if (positionOfScanTableName(fileName) == position && it->is_regular_file(ec))
      files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

ExportedList dvbv5TableText(const std::vector<Transponder> &rows, const std::string &title) {
  ExportedList out;
  out.text = "# " + title + "\n";
  for (const Transponder &row : rows) {
    if (const auto problem = exportProblem(row)) {
      out.warnings.push_back(*problem + "; left out");
      continue;
    }
    const FecParts fec = fecParts(row.FecText);
    out.text += "\n[CHANNEL]\n";
    out.text += std::string("\tDELIVERY_SYSTEM = ") + (fec.dvbS2 ? "DVBS2" : "DVBS") + "\n";
    out.text += "\tFREQUENCY = " + std::to_string(static_cast<long long>(row.frequencyMhz) * 1000) + "\n";
    out.text += std::string("\tPOLARIZATION = ") + polarizationWord(row.Polarization) + "\n";
    out.text += "\tSYMBOL_RATE = " + std::to_string(static_cast<long long>(row.symbolRateKsps) * 1000) + "\n";
    out.text += "\tINNER_FEC = " + (fec.codeRate.empty() ? std::string("AUTO") : fec.codeRate) + "\n";
    if (!fec.dvbS2)
      out.text += "\tMODULATION = QPSK\n";
    out.text += "\tINVERSION = AUTO\n";
  }
  return out;
}

} // namespace korvane
