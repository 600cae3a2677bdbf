#pragma once
// What the transponder lists of other programs have in common when they are
// read into a satellite's rows or written from them: the orbital position in
// tenths, the code rate and the DVB-S2 mark of the FEC text, the checks that
// tell an entry that makes no sense, and the set of distinct transponders.

#include "tuner/transponder.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The largest list file read: the full satellites.xml of a receiver is a few
// megabytes.
inline constexpr size_t kMaxTransponderListBytes = 16 * 1024 * 1024;

// An orbital position in tenths of a degree, east positive: 192 for 19.2 E,
// -8 for 0.8 W. 180.0 W is written as 1800, like 180.0 E. The tenths of an
// OrbitalPosition, as the lists' readers and writers pass them.
using PositionTenths = int;

// The position of a positionCode ("0192", "3592"); nothing for a text that is
// not four digits below 3600.
std::optional<PositionTenths> positionOfCode(std::string_view code);

// "19.2E", "0.8W", "180.0E".
std::string positionText(PositionTenths position);

// Reads a position as the lists write it in file names and sources: "19.2E",
// "0.8W", "13E" (case ignored), without blanks or sign; nothing for anything
// else or beyond 180 degrees.
std::optional<PositionTenths> parsePositionText(std::string_view text);

// The most entries left out (or taken with a doubt) that an import names;
// the others are only counted, so that a list of a million bad entries gives
// ten lines and a number, not a million lines.
inline constexpr size_t kMostNamedWarnings = 10;

// The rows read from a list, and one line for each of the first entries that
// were left out or taken with a doubt, naming the file and the line or entry,
// with the number of such entries beyond those.
struct ImportedRows {
  std::vector<Transponder> rows;
  std::vector<std::string> warnings; // at most kMostNamedWarnings
  size_t moreWarnings = 0;           // the entries left out or doubted beyond `warnings`
  // Every entry left out or doubted, named or not.
  size_t warningCount() const { return warnings.size() + moreWarnings; }
};

// "and 199990 more entries were left out or taken with a doubt" for rows
// with warnings beyond those named; empty otherwise.
std::string moreWarningsText(const ImportedRows &rows);

// Why a downlink frequency in kHz makes no sense for a satellite (one given in
// MHz, in Hz, or outside 2 to 23 GHz), or nothing when it does.
std::optional<std::string> frequencyProblem(long long frequencyKhz);
// The same for a symbol rate in symbols/s (one given in ksymbols/s, or beyond
// 100 ks/s to 70 Ms/s).
std::optional<std::string> symbolRateProblem(long long symbolsPerSecond);

// A number of plain digits, at most 15 of them, with blanks around it
// skipped; nothing for anything else.
std::optional<long long> parseDigits(std::string_view text);

// `text` without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);

// kHz as whole MHz and symbols/s as whole ksymbols/s, halves to even.
int32_t megahertzOf(long long kilohertz);
int32_t kilosymbolsOf(long long symbolsPerSecond);

// Collects the distinct transponders of one or more lists: one row for each
// frequency and polarization, the first one met kept. A later entry that
// differs from the kept one in symbol rate or FEC is named in a warning.
class TransponderSet {
public:
  // `where` names the entry in the warning ("Astra-1L-19.2E line 12").
  void add(const Transponder &row, const std::string &where);
  // Keeps the first kMostNamedWarnings warnings and counts the others.
  void warn(std::string text);
  // The rows by frequency, then polarization, and the warnings in the order
  // they arose.
  ImportedRows take();

private:
  struct Kept {
    Transponder row;
    std::string where;
  };
  std::vector<Kept> rows_;
  std::map<std::pair<int32_t, Polarization>, size_t> index_; // frequency and polarization to rows_
  std::vector<std::string> warnings_;
  size_t moreWarnings_ = 0;
};

// A list written for another program, and the rows it left out.
struct ExportedList {
  std::string text;
  std::vector<std::string> warnings;
};

// A row that an export can write: a frequency and a symbol rate above 0 and a
// polarization of V, H, L or R; otherwise why not, naming the row.
std::optional<std::string> exportProblem(const Transponder &row);

} // namespace korvane
