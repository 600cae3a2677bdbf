#include "tuner/tune.h"

#include "tuner/integer_text.h"
#include "tuner/lnb.h"

#include <cctype>
#include <cstdio>

namespace korvane {

namespace {

bool equalsIgnoringCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The committed-switch data byte: high nibble F, bit 0 high band, bit 1
// horizontal, bits 2 and 3 the port (A 0, B 1, C 2, D 3).
uint8_t committedSwitchByte(bool horizontal, bool highBand, int port) {
  uint8_t data = 0xF0;
  if (horizontal)
    data |= 0x02;
  if (highBand)
    data |= 0x01;
  if (port != 1 && port != 2)
    data |= 0x08;
  if (port != 1 && port != 3)
    data |= 0x04;
  return data;
}

} // namespace

int polarizationIndexForText(const std::string &text) {
  if (equalsIgnoringCase(text, "Vertical"))
    return 0;
  if (equalsIgnoringCase(text, "Horizontal"))
    return 1;
  return -1;
}

Result<TunePlan> planTune(const TuneSettings &s) {
  TunePlan plan;
  const bool horizontal = s.polarizationIndex != 0;
  const int64_t freqKhz = int64_t{readSpinField(s.freqText, s.freqRange)} * 1000;
  const int64_t symbolRate = int64_t{readSpinField(s.symbolRateText, s.symbolRateRange)} * 1000;

  if (s.diseqc == DiSEqCMode::None) {
    plan.diseqc.push_back({0xE0, 0x00, 0x00});
  } else {
    // The band bit compares the Switch text, whatever the LNB type.
    auto switchKhz = readInteger(s.switchText);
    if (!switchKhz)
      return Result<TunePlan>::fail(switchKhz.error);
    const uint8_t data = committedSwitchByte(horizontal, *switchKhz <= freqKhz, s.lnbPort);
    plan.diseqc.push_back({0xE0, 0x10, 0x38, data});
    for (int repeat = 0; repeat < 3; ++repeat)
      plan.diseqc.push_back({0xE1, 0x10, 0x38, data});
    plan.gapAfterEachMessage = true;
  }

  int64_t lof1 = 0, lof2 = 0, switchFreq = 0;
  if (const TLNB *row = findLNBType(s.lnbType)) {
    lof1 = row->LOF1;
    lof2 = row->LOF2;
    switchFreq = row->SwitchFreq;
  } else {
    for (auto [text, target] : {std::pair{&s.lof1Text, &lof1}, {&s.lof2Text, &lof2}, {&s.switchText, &switchFreq}}) {
      auto v = readInteger(*text);
      if (!v)
        return Result<TunePlan>::fail(v.error);
      *target = *v;
    }
  }

  // The record carries kHz in 32 bits and the band decision compares signed
  // values: a frequency beyond that is refused rather than wrapped.
  if (freqKhz < 0 || freqKhz > INT32_MAX) {
    char message[96];
    std::snprintf(message, sizeof message, "%lld MHz is not a valid frequency", static_cast<long long>(freqKhz / 1000));
    return Result<TunePlan>::fail(message);
  }

  TTunerParams &p = plan.params;
  p.Frequency = static_cast<uint32_t>(freqKhz);
  p.SymbolRate = static_cast<uint32_t>(symbolRate);
  p.Voltage = s.lnbPower ? (horizontal ? 18 : 13) : 0;
  const bool highBand = switchFreq > 0 && switchFreq <= freqKhz;
  p.LOF = static_cast<uint32_t>(highBand ? lof2 : lof1);
  p.Tone22k = highBand ? -1 : 0;
  p.Mode = 2;
  p.FEC = 0;
  p.Modulation = 0;
  p.Bandwidth = 0;
  p.Aux = 0;
  return Result<TunePlan>::ok(plan);
}

TuneResult TuneDevice(const TuneSettings &settings, TunerDevice &device) {
  auto plan = planTune(settings);
  if (!plan)
    return {TuneOutcome::InvalidInput, plan.error};
  for (const auto &message : plan->diseqc) {
    device.sendDiSEqC(message, kDiSEqCOption); // the result is not looked at
    if (plan->gapAfterEachMessage)
      device.sleepMs(kDiSEqCGapMs);
  }
  device.sleepMs(kBeforeTuneMs);
  if (device.setTuner(plan->params) != 0)
    return {TuneOutcome::Refused, {}};
  device.sleepMs(kAfterTuneMs);
  return {TuneOutcome::Tuned, {}};
}

} // namespace korvane
