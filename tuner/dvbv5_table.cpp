/*
 * Reads dvbv5 scan tables into transponder rows, finds the table files for a position by their
 * names, and writes rows back out in the same format. readDvbv5Table walks the lines and collects
 * the known keys into one Entry per [section]. It hands each Entry to finish when the next section
 * begins or the text ends. finish checks the fields in a fixed order and either adds a row or
 * gives one warning, naming the first problem it meets. The export turns MHz and ks/s back into
 * kHz and symbols/s by multiplying by 1000.
 */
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
  // Counted from 1, so warnings point at the section's own line.
  size_t line = 0; // of its [section] line
  std::string delivery;
  // An absent key stays nullopt, which keeps it apart from a key given with an empty value.
  std::optional<std::string> frequency, polarization, symbolRate, fec, modulation;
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
  // A section without DELIVERY_SYSTEM counts as DVB-S. The reader has already upper-cased the
  // value, so "dvbs2" matches too.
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
  const auto pol = polarizationOfWord(*e.polarization);
  if (!pol)
    return leftOut("POLARIZATION " + *e.polarization + " is none of HORIZONTAL, VERTICAL, LEFT, RIGHT");
  // A missing INNER_FEC is passed on as empty text.
  const auto fec = codeRateOfText(e.fec.value_or(""));
  if (!fec)
    return leftOut("INNER_FEC " + *e.fec + " is no code rate");
  Transponder row;
  row.frequencyMhz = megahertzOf(*khz);
  row.symbolRateKsps = kilosymbolsOf(*sps);
  row.polarization = *pol;
  row.codeRate = *fec;
  row.system = delivery == "DVBS2" ? DeliverySystem::DvbS2 : DeliverySystem::DvbS;
  // A missing MODULATION is passed on as empty text, and carrierModulation weighs it against the
  // delivery system.
  row.modulation = carrierModulation(row.system, modulationOfText(e.modulation.value_or("")));
  into.add(row, where);
}

const char *polarizationWord(Polarization polarization) {
  switch (polarization) {
  case Polarization::Vertical:
    return "VERTICAL";
  case Polarization::Horizontal:
    return "HORIZONTAL";
  case Polarization::Left:
    return "LEFT";
  // Right, and any other value, falls through to here.
  default:
    return "RIGHT";
  }
}

// The scan tables' names of the modulations.
const char *modulationWord(Modulation modulation) {
  switch (modulation) {
  case Modulation::Psk8:
    return "PSK/8";
  case Modulation::Apsk16:
    return "APSK/16";
  case Modulation::Apsk32:
    return "APSK/32";
  default:
    return "QPSK";
  }
}

} // namespace

void readDvbv5Table(std::string_view text, const std::string &name, TransponderSet &into) {
  std::optional<Entry> entry;
  size_t lineNumber = 0;
  // Only the first stray line of a table is warned about; any later ones are passed over silently.
  bool strayWarned = false;
  forEachLine(text, [&](std::string_view raw) {
    ++lineNumber;
    const std::string_view line = trimmed(raw);
    // A line counts as a comment only when '#' is its first non-blank character.
    if (line.empty() || line.front() == '#')
      return;
    // Any line that begins with '[' opens a new entry, whatever its name.
    if (line.front() == '[') {
      if (entry)
        finish(*entry, name, into);
      entry = Entry{};
      entry->line = lineNumber;
      return;
    }
    const size_t eq = line.find('=');
    // Covers a key=value line before any section and a line inside a section that has no '='.
    if (!entry || eq == std::string_view::npos) {
      if (!strayWarned)
        into.warn(name + " line " + std::to_string(lineNumber) + ": " +
                  (entry ? "a line without '='" : "a value before the first [section]") + "; passed over");
      strayWarned = true;
      return;
    }
    // Keys are upper-cased, so "frequency" matches as well. Values keep their case, except
    // DELIVERY_SYSTEM. When a key repeats, the later value replaces the earlier one.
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
    else if (key == "MODULATION")
      entry->modulation = value;
  });
  // The last entry has no following section to close it, so it is finished here.
  if (entry)
    finish(*entry, name, into);
}

std::optional<PositionTenths> positionOfScanTableName(std::string_view fileName) {
  // The name is cut after its last '-' or '_': "Astra-1KR-19.2E" leaves "19.2E".
  const size_t cut = fileName.find_last_of("-_");
  if (cut == std::string_view::npos)
    return std::nullopt;
  return parsePositionText(fileName.substr(cut + 1));
}

std::vector<std::string> scanTablesAt(const std::string &folder, PositionTenths position) {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code overloads never throw. A folder that cannot be read, or a failed step, ends the
  // loop with the files found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    if (positionOfScanTableName(fileName) == position && it->is_regular_file(ec))
      files.push_back(it->path().string());
  }
  // Sorted by full path, so the order does not depend on the directory listing.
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
    const bool s2 = row.system == DeliverySystem::DvbS2;
    out.text += "\n[CHANNEL]\n";
    out.text += std::string("\tDELIVERY_SYSTEM = ") + (s2 ? "DVBS2" : "DVBS") + "\n";
    // Widened to long long before the multiply: 11362 MHz gives 11362000.
    out.text += "\tFREQUENCY = " + std::to_string(static_cast<long long>(row.frequencyMhz) * 1000) + "\n";
    out.text += std::string("\tPOLARIZATION = ") + polarizationWord(row.polarization) + "\n";
    out.text += "\tSYMBOL_RATE = " + std::to_string(static_cast<long long>(row.symbolRateKsps) * 1000) + "\n";
    out.text += "\tINNER_FEC = " +
                (row.codeRate == CodeRate::Auto ? std::string("AUTO") : std::string(codeRateText(row.codeRate))) + "\n";
    // A DVB-S2 carrier's modulation is named only when known.
    if (row.modulation != Modulation::Auto)
      out.text += std::string("\tMODULATION = ") + modulationWord(row.modulation) + "\n";
    // Inversion is always left to the tuner.
    out.text += "\tINVERSION = AUTO\n";
  }
  return out;
}

} // namespace korvane
