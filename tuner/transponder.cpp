#include "tuner/transponder.h"

#include "tuner/tone.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace korvane {
namespace {

constexpr std::string_view kS2Suffix = ",S2";

// Indexed by CodeRate.
constexpr std::string_view kCodeRateTexts[] = {"auto", "1/4", "1/3", "2/5", "1/2", "3/5", "2/3",
                                               "3/4",  "4/5", "5/6", "7/8", "8/9", "9/10"};
// Indexed by Polarization.
constexpr std::string_view kPolarizationLetters[] = {"H", "L", "R", "V", "?"};
constexpr std::string_view kPolarizationWords[] = {"HORIZONTAL", "LEFT", "RIGHT", "VERTICAL"};
// Indexed by Modulation.
constexpr std::string_view kModulationTexts[] = {"AUTO", "QPSK", "8PSK", "16APSK", "32APSK"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

} // namespace

std::string_view polarizationLetter(Polarization polarization) {
  return kPolarizationLetters[static_cast<size_t>(polarization)];
}

Polarization polarizationOfLetter(std::string_view letter) {
  for (size_t i = 0; i < std::size(kPolarizationWords); ++i)
    if (letter == kPolarizationLetters[i])
      return static_cast<Polarization>(i);
  return Polarization::Unknown;
}

std::optional<Polarization> polarizationOfWord(std::string_view word) {
  for (size_t i = 0; i < std::size(kPolarizationWords); ++i)
    if (equalsIgnoringCase(word, kPolarizationWords[i]) || equalsIgnoringCase(word, kPolarizationLetters[i]))
      return static_cast<Polarization>(i);
  return std::nullopt;
}

std::string_view codeRateText(CodeRate rate) { return kCodeRateTexts[static_cast<size_t>(rate)]; }

std::optional<CodeRate> codeRateOfText(std::string_view text) {
  if (text.empty() || equalsIgnoringCase(text, "AUTO") || equalsIgnoringCase(text, "NONE"))
    return CodeRate::Auto;
  for (size_t i = 1; i < std::size(kCodeRateTexts); ++i)
    if (text == kCodeRateTexts[i])
      return static_cast<CodeRate>(i);
  return std::nullopt;
}

std::string_view modulationText(Modulation modulation) { return kModulationTexts[static_cast<size_t>(modulation)]; }

Modulation carrierModulation(DeliverySystem system, Modulation named) {
  return system == DeliverySystem::DvbS ? Modulation::Qpsk : named;
}

Modulation modulationOfText(std::string_view text) {
  static constexpr std::pair<std::string_view, Modulation> kOtherNames[] = {
      {"PSK/8", Modulation::Psk8}, {"APSK/16", Modulation::Apsk16}, {"APSK/32", Modulation::Apsk32}};
  for (size_t i = 1; i < std::size(kModulationTexts); ++i)
    if (equalsIgnoringCase(text, kModulationTexts[i]))
      return static_cast<Modulation>(i);
  for (const auto &[name, modulation] : kOtherNames)
    if (equalsIgnoringCase(text, name))
      return modulation;
  return Modulation::Auto;
}

std::string fecFileText(const Transponder &row) {
  const std::string_view rate = codeRateText(row.codeRate);
  std::string text = row.codeRate == CodeRate::Auto ? std::string(rate) : std::string{rate[0], rate[2]};
  if (row.system == DeliverySystem::DvbS2)
    text += kS2Suffix;
  return text;
}

void readFecFileText(std::string_view text, Transponder &row) {
  row.system = DeliverySystem::DvbS;
  if (text.size() >= kS2Suffix.size() && text.ends_with(kS2Suffix)) {
    row.system = DeliverySystem::DvbS2;
    text.remove_suffix(kS2Suffix.size());
  }
  row.modulation = carrierModulation(row.system, Modulation::Auto);
  row.codeRate = CodeRate::Auto;
  for (size_t i = 1; i < std::size(kCodeRateTexts); ++i) {
    const std::string_view rate = kCodeRateTexts[i];
    if (text == rate || (text.size() == 2 && text[0] == rate[0] && text[1] == rate[2]))
      row.codeRate = static_cast<CodeRate>(i);
  }
}

std::string fecDisplayText(const Transponder &row) {
  return std::string(codeRateText(row.codeRate)) + (row.system == DeliverySystem::DvbS2 ? " S2" : "");
}

void selectTransponderRow(const Transponder &row, TuneSettings &settings) {
  settings.frequencyMhzText = setSpinField(row.frequencyMhz, settings.freqRange);
  settings.symbolRateKspsText = setSpinField(row.symbolRateKsps, settings.symbolRateRange);
  if (row.polarization == Polarization::Vertical || row.polarization == Polarization::Right)
    settings.polarizationIndex = 0;
  else if (row.polarization == Polarization::Horizontal || row.polarization == Polarization::Left)
    settings.polarizationIndex = 1;
}

void selectTransponderRow(const Transponder &row, TuneRequest &request) {
  request.frequencyKhz = int64_t{clampSpinField(row.frequencyMhz, request.band)} * 1000;
  request.symbolRateSps = int64_t{clampSpinField(row.symbolRateKsps, kSymbolRateRange)} * 1000;
  if (row.polarization == Polarization::Vertical || row.polarization == Polarization::Right)
    request.horizontal = false;
  else if (row.polarization == Polarization::Horizontal || row.polarization == Polarization::Left)
    request.horizontal = true;
}

void readStatusIntoRow(Transponder &row, uint8_t level, uint8_t quality) {
  // As the gauges show it: a card reporting a byte above 100 would otherwise
  // put it into the grid's cells and the report.
  row.level = gaugeValue(level);
  row.quality = gaugeValue(quality);
}

} // namespace korvane
