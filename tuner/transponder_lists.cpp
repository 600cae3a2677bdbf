/*
 * Holds the helpers that every list reader and writer shares. Positions pass between tenths of a
 * degree and text through OrbitalPosition. Frequency and symbol-rate checks name the unit an
 * out-of-range value was probably given in. Digit parsing and half-even rounding turn list units
 * into rows. TransponderSet merges rows: add keeps the first row for each frequency and
 * polarization through index_, which maps that key to the row's place in rows_. warn caps the
 * named warnings, and take sorts and hands over everything, leaving the set empty for reuse.
 */
#include "tuner/transponder_lists.h"

#include "common/numbers.h"
#include "geometry/orbital_position.h"

#include <algorithm>
#include <utility>

namespace korvane {
namespace {

// Satellite downlinks: the C band from 3.4 GHz and the Ku and Ka bands up to
// 22 GHz; an L-band or S-band listing (2 GHz up) is let through as well.
constexpr long long kLowestKhz = 2'000'000;
// The band limits are in kHz: 2 to 23 GHz.
constexpr long long kHighestKhz = 23'000'000;
// The symbol-rate limits are in symbols/s: 100 ks/s to 70 Ms/s.
constexpr long long kLowestSps = 100'000;
constexpr long long kHighestSps = 70'000'000;

} // namespace

std::optional<PositionTenths> positionOfCode(std::string_view code) {
  const auto position = OrbitalPosition::fromCode(code);
  return position ? std::optional<PositionTenths>(position->tenthsEast()) : std::nullopt;
}

std::string positionText(PositionTenths position) { return OrbitalPosition::wrapped(position).text(); }

// "19.2E" passes these checks; "-5.0" fails because its first character is not a digit, and "5"
// fails because its last character is not a letter.
std::optional<PositionTenths> parsePositionText(std::string_view text) {
  // The lists write degrees first and the hemisphere letter last, with
  // nothing around them: a bare number ("5", "-5.0") in a file name is no
  // position.
  if (text.empty() || text.front() < '0' || text.front() > '9' || text.find_first_of(" \t") != std::string_view::npos ||
      !std::isalpha(static_cast<unsigned char>(text.back())))
    return std::nullopt;
  const auto position = OrbitalPosition::parse(text);
  return position ? std::optional<PositionTenths>(position->tenthsEast()) : std::nullopt;
}

// 11727000 kHz lies in the band; 11727 falls in the kLowestKhz/1000 to kHighestKhz/1000 range, so
// MHz is suggested; 11727000000 falls in the range times 1000, so Hz is suggested.
std::optional<std::string> frequencyProblem(long long khz) {
  if (khz >= kLowestKhz && khz <= kHighestKhz)
    return std::nullopt;
  const std::string given = "frequency " + std::to_string(khz) + " kHz";
  if (khz >= kLowestKhz / 1000 && khz <= kHighestKhz / 1000)
    return given + " is no satellite frequency (given in MHz?)";
  if (khz >= kLowestKhz * 1000 && khz <= kHighestKhz * 1000)
    return given + " is no satellite frequency (given in Hz?)";
  return given + " lies outside the satellite bands (2 to 23 GHz)";
}

// 27500 falls in 100 to 70000, so ks/s is suggested; a rate above 70 Ms/s gets only the general
// message, with no unit hint.
std::optional<std::string> symbolRateProblem(long long sps) {
  if (sps >= kLowestSps && sps <= kHighestSps)
    return std::nullopt;
  const std::string given = "symbol rate " + std::to_string(sps) + " symbols/s";
  if (sps >= kLowestSps / 1000 && sps <= kHighestSps / 1000)
    return given + " is too low for a satellite carrier (given in ksymbols/s?)";
  return given + " lies outside what a satellite carrier has (100 ks/s to 70 Ms/s)";
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// Fifteen digits at most keep value*10 far below the long long limit; a sign, a decimal point or a
// blank inside the number gives nothing.
std::optional<long long> parseDigits(std::string_view text) {
  text = trimmed(text);
  if (text.empty() || text.size() > 15)
    return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The division is done in long double and rounded half to even: 11727500 kHz gives 11728 MHz and
// 11726500 kHz gives 11726.
int32_t megahertzOf(long long kilohertz) {
  return static_cast<int32_t>(roundHalfEven(static_cast<long double>(kilohertz) / 1000));
}
int32_t kilosymbolsOf(long long symbolsPerSecond) {
  return static_cast<int32_t>(roundHalfEven(static_cast<long double>(symbolsPerSecond) / 1000));
}

void TransponderSet::add(const Transponder &row, const std::string &where) {
  // try_emplace inserts only a new key, storing the index the row is about to take at the back of
  // rows_; for a known key, found points at the kept row and nothing is inserted.
  const auto [found, isNew] = index_.try_emplace(std::pair(row.frequencyMhz, row.polarization), rows_.size());
  if (isNew) {
    rows_.push_back({row, where});
    return;
  }
  const Kept *same = &rows_[found->second];
  // Only symbol rate, code rate and system are compared: a repeat that differs in another field,
  // or matches exactly, is dropped without a warning.
  if (same->row.symbolRateKsps != row.symbolRateKsps || same->row.codeRate != row.codeRate ||
      same->row.system != row.system)
    warn(where + ": " + std::to_string(row.frequencyMhz) + " " + std::string(polarizationLetter(row.polarization)) +
         " is listed with " + std::to_string(row.symbolRateKsps) + " ks/s, FEC " + fecDisplayText(row) +
         "; the one of " + same->where + " (" + std::to_string(same->row.symbolRateKsps) + " ks/s, FEC " +
         fecDisplayText(same->row) + ") is kept");
}

void TransponderSet::warn(std::string text) {
  if (warnings_.size() < kMostNamedWarnings)
    warnings_.push_back(std::move(text));
  else
    ++moreWarnings_;
}

ImportedRows TransponderSet::take() {
  // The index_ positions no longer match rows_ after this sort, which is one reason index_ is
  // cleared below.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Kept &a, const Kept &b) {
    return std::pair(a.row.frequencyMhz, a.row.polarization) < std::pair(b.row.frequencyMhz, b.row.polarization);
  });
  ImportedRows out;
  out.rows.reserve(rows_.size());
  for (Kept &k : rows_)
    out.rows.push_back(std::move(k.row));
  out.warnings = std::move(warnings_);
  out.moreWarnings = moreWarnings_;
  // Everything is reset so that the same set can collect a new import.
  rows_.clear();
  index_.clear();
  warnings_.clear();
  moreWarnings_ = 0;
  return out;
}

std::string moreWarningsText(const ImportedRows &rows) {
  if (rows.moreWarnings == 0)
    return {};
  return "and " + std::to_string(rows.moreWarnings) +
         (rows.moreWarnings == 1 ? " more entry was" : " more entries were") + " left out or taken with a doubt";
}

// The checks run in order (frequency, symbol rate, polarization), and only the first failure is
// reported.
std::optional<std::string> exportProblem(const Transponder &row) {
  const std::string name = "the row " + std::to_string(row.frequencyMhz) + "," +
                           std::string(polarizationLetter(row.polarization)) + "," +
                           std::to_string(row.symbolRateKsps) + "," + fecFileText(row);
  if (row.frequencyMhz <= 0)
    return name + " has no frequency";
  if (row.symbolRateKsps <= 0)
    return name + " has no symbol rate";
  if (row.polarization == Polarization::Unknown)
    return name + " has no polarization of V, H, L or R";
  return std::nullopt;
}

} // namespace korvane
