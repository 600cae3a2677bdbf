/*
 * Reads the satellite channels of a VDR channels.conf into transponder rows and writes rows back
 * as such lines. Reading goes line by line: blank, comment and group lines and channels of other
 * sources are passed over silently, and the rest are split into fields. readChannel then checks
 * frequency, symbol rate and the parameters field in turn, and the first check that fails leaves
 * the channel out with a warning naming the file and line. Writing turns each row's code rate,
 * modulation and system back into parameter letters and sets every service identifier to 0.
 */
#include "tuner/vdr_channels.h"

#include "tuner/text_lines.h"

#include <cctype>
#include <utility>

namespace korvane {
namespace {

// Name;Provider counts as one field, so a full channel line has thirteen: Name;Provider through
// RID.
constexpr size_t kFieldCount = 13;
// The symbol-rate bounds in ks/s, 100 ks/s to 70 Ms/s, as the warning states.
constexpr long long kLowestKs = 100;
constexpr long long kHighestKs = 70000;

// The ':'-separated fields of a line, at most kFieldCount of them: the last
// one holds the rest of the line, which is never read, so that a line of a
// million colons makes no million fields.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    // Once twelve fields are taken, no colon is searched for, so the thirteenth field keeps the
    // rest of the line; "a:b" gives {"a", "b"}, and a line without a colon gives one field.
    const size_t colon = out.size() + 1 < kFieldCount ? line.find(':', start) : std::string_view::npos;
    out.push_back(line.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos)
      return out;
    start = colon + 1;
  }
}

// What the parameters field says of a satellite channel.
struct Parameters {
  std::optional<Polarization> polarization;
  std::optional<long long> codeRate;   // the number after C
  std::optional<long long> modulation; // the number after M
  long long system = 0;
  std::string error; // set when the field cannot be read
};

// Each step reads one character as the letter and the digits that follow as its number;
// "HC23M5O35P0S1" gives H, code rate 23, modulation 5, system 1, with O35 and P0 passed over.
Parameters parameters(std::string_view text) {
  Parameters p;
  for (size_t i = 0; i < text.size();) {
    // Upper-casing lets "h" read as H and "c34" as C34.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    size_t digits = i;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
      ++digits;
    // A letter with no digits has no number, so "S" alone sets system to -1, which readChannel
    // rejects, and a bare "C" or "M" leaves that value unset.
    const std::optional<long long> number =
        digits > i ? parseDigits(text.substr(i, digits - i)) : std::optional<long long>();
    i = digits;
    if (letter == 'H' || letter == 'V' || letter == 'L' || letter == 'R')
      p.polarization = polarizationOfLetter(std::string_view(&letter, 1));
    else if (letter == 'C')
      p.codeRate = number;
    else if (letter == 'M')
      p.modulation = number;
    else if (letter == 'S')
      p.system = number.value_or(-1);
    else if (!std::isalpha(static_cast<unsigned char>(letter))) {
      // The first stray character settles it: the rest is not read, and the
      // field is named once, not once for each.
      p.error = "the parameters " + std::string(text) + " are not letters with numbers";
      break;
    }
  }
  return p;
}

// The numbers after M: 2 QPSK, 5 8PSK, 6 16APSK, 7 32APSK, 999 automatic.
constexpr std::pair<long long, Modulation> kModulationNumbers[] = {
    {2, Modulation::Qpsk}, {5, Modulation::Psk8}, {6, Modulation::Apsk16}, {7, Modulation::Apsk32}};

// Any number outside the table, 999 among them, reads as automatic.
Modulation modulationOfNumber(long long number) {
  for (const auto &[n, modulation] : kModulationNumbers)
    if (n == number)
      return modulation;
  return Modulation::Auto;
}

// Auto and any modulation outside the table are written as 999.
long long numberOfModulation(Modulation modulation) {
  for (const auto &[n, m] : kModulationNumbers)
    if (m == modulation)
      return n;
  return 999;
}

// "34" for 34, "9/10" for 910, "AUTO" for 0 and 999; nothing for others.
std::optional<std::string> codeRateOf(long long c) {
  if (c == 0 || c == 999)
    return "AUTO";
  const std::string digits = std::to_string(c);
  // Two digits are the numerator and denominator: 23 gives "2/3"; other lengths, such as 1 or 345,
  // give nothing and the channel is left out.
  if (digits.size() == 2)
    return std::string{digits[0], '/', digits[1]};
  if (digits == "910")
    return "9/10";
  return std::nullopt;
}

void readChannel(const std::vector<std::string_view> &f, const std::string &where, TransponderSet &into) {
  const auto leftOut = [&](const std::string &why) { into.warn(where + ": " + why + "; left out"); };
  if (f.size() < kFieldCount)
    return leftOut("a channel of " + std::to_string(f.size()) + " fields, not " + std::to_string(kFieldCount));
  const auto mhz = parseDigits(f[1]);
  // The MHz value is checked in kHz: 11494 is checked as 11494000.
  if (!mhz || frequencyProblem(*mhz * 1000))
    return leftOut("frequency " + std::string(f[1]) + " MHz is no satellite frequency");
  const auto ks = parseDigits(f[4]);
  if (!ks || *ks < kLowestKs || *ks > kHighestKs)
    return leftOut("symbol rate " + std::string(f[4]) +
                   " ks/s lies outside what a satellite carrier has (100 ks/s to 70 Ms/s)");
  const Parameters p = parameters(f[2]);
  if (!p.error.empty())
    return leftOut(p.error);
  if (!p.polarization)
    return leftOut("the parameters " + std::string(f[2]) + " name no polarization");
  if (p.system != 0 && p.system != 1)
    return leftOut("the parameters " + std::string(f[2]) + " name neither DVB-S (S0) nor DVB-S2 (S1)");
  // Without a C number the code rate is empty text, whose acceptance codeRateOfText decides; a C
  // number codeRateOf cannot write leaves fec empty.
  const std::optional<std::string> codeRate = p.codeRate ? codeRateOf(*p.codeRate) : std::optional<std::string>("");
  const std::optional<CodeRate> fec = codeRate ? codeRateOfText(*codeRate) : std::nullopt;
  if (!fec)
    return leftOut("the parameters " + std::string(f[2]) + " name no code rate of DVB-S or DVB-S2");
  Transponder row;
  row.frequencyMhz = static_cast<int32_t>(*mhz);
  row.symbolRateKsps = static_cast<int32_t>(*ks);
  row.polarization = *p.polarization;
  row.codeRate = *fec;
  row.system = p.system == 1 ? DeliverySystem::DvbS2 : DeliverySystem::DvbS;
  // A missing M counts as 999, automatic, before carrierModulation fits it to the system.
  row.modulation = carrierModulation(row.system, modulationOfNumber(p.modulation.value_or(999)));
  into.add(row, where);
}

} // namespace

void readVdrChannels(std::string_view text, const std::string &name, PositionTenths position, TransponderSet &into) {
  // Every line is counted, skipped ones too, so the warnings name the file's own line numbers,
  // starting at 1.
  size_t lineNumber = 0;
  forEachLine(text, [&](std::string_view line) {
    ++lineNumber;
    // A line that trims to empty is returned on first, so line.front() always has a character.
    if (trimmed(line).empty() || line.front() == ':' || line.front() == '#')
      return;
    const std::vector<std::string_view> f = fields(line);
    if (f.size() < 4)
      return; // no source to tell the satellite by
    const std::string_view s = trimmed(f[3]);
    if (s.empty() || s.front() != 'S')
      return; // terrestrial, cable or another kind of source
    // Only a source whose position reads as exactly `position` is taken: "S19.2E" is compared by
    // its text "19.2E".
    const auto at = parsePositionText(s.substr(1));
    if (at != position)
      return;
    readChannel(f, name + " line " + std::to_string(lineNumber), into);
  });
}

ExportedList vdrChannelsText(const std::vector<Transponder> &rows, PositionTenths position) {
  ExportedList out;
  const std::string source = "S" + positionText(position);
  for (const Transponder &row : rows) {
    if (const auto problem = exportProblem(row)) {
      out.warnings.push_back(*problem + "; left out");
      continue;
    }
    const bool s2 = row.system == DeliverySystem::DvbS2;
    // Auto is written as C999; any other rate drops its slash, so "3/4" becomes 34 and "9/10" 910,
    // which codeRateOf reads back.
    std::string c = "999";
    if (row.codeRate != CodeRate::Auto) {
      c.clear();
      for (char ch : codeRateText(row.codeRate))
        if (ch != '/')
          c += ch;
    }
    const std::string m = std::to_string(numberOfModulation(carrierModulation(row.system, row.modulation)));
    const std::string freq = std::to_string(row.frequencyMhz);
    const std::string pol(polarizationLetter(row.polarization));
    // A DVB-S2 row of 11494 MHz, H, 3/4 and 22000 ks/s gives "11494 H:11494:HC34M999O35S1:" then
    // the source, "22000" and eight zeros; every row is written with O35.
    out.text += freq + " " + pol + ":" + freq + ":" + pol + "C" + c + "M" + m + "O35S" + (s2 ? "1" : "0") + ":" +
                source + ":" + std::to_string(row.symbolRateKsps) + ":0:0:0:0:0:0:0:0\n";
  }
  return out;
}

} // namespace korvane
