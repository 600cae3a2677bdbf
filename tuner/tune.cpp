/*
 * Turns the tuning settings into a plan and carries that plan out on a tuner device. tuneRequest
 * reads the text fields into a TuneRequest, taking the oscillators, switch frequency and band from
 * the LNB table when the type is known there. planTune checks ports and single-cable settings,
 * lists the DiSEqC messages in the order they are sent, and fills TTunerParams. tuneDevice sends
 * each message and waits its gap, pauses, sets the tuner and pauses again. The overloads that take
 * settings go through tuneRequest first, so a field that cannot be read becomes an InvalidInput
 * outcome.
 */
#include "tuner/tune.h"

#include "tuner/integer_text.h"
#include "tuner/lnb.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace korvane {

namespace {

// Compares byte by byte through std::tolower, so only letters the C locale folds compare equal.
bool equalsIgnoringCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

} // namespace

// tuneRequest treats every index other than 0, -1 included, as horizontal.
int polarizationIndexForText(const std::string &text) {
  if (equalsIgnoringCase(text, "Vertical"))
    return 0;
  if (equalsIgnoringCase(text, "Horizontal"))
    return 1;
  return -1;
}

Result<TuneRequest> tuneRequest(const TuneSettings &s) {
  TuneRequest r;
  // The product is taken in 64 bits: 11727 MHz becomes 11727000 kHz without overflowing int.
  r.frequencyKhz = int64_t{readSpinField(s.frequencyMhzText, s.freqRange)} * 1000;
  r.symbolRateSps = int64_t{readSpinField(s.symbolRateKspsText, s.symbolRateRange)} * 1000;
  r.horizontal = s.polarizationIndex != 0;
  r.lnbType = s.lnbType;
  r.lnbPower = s.lnbPower;
  r.diseqc = s.diseqc;
  r.lnbPort = s.lnbPort;
  r.uncommittedPort = s.uncommittedPort;
  r.burst = s.burst;
  r.singleCable = s.singleCable;
  // The switch text is read only for committed DiSEqC without single cable; otherwise
  // committedSwitchKhz stays empty, and a bad field there causes no failure at this point.
  if (s.singleCable.standard == SingleCable::Off &&
      (s.diseqc == DiSEqCMode::Version10 || s.diseqc == DiSEqCMode::Cascaded)) {
    auto switchKhz = readInteger(s.switchKhzText);
    if (!switchKhz)
      return Result<TuneRequest>::fail(switchKhz.error);
    r.committedSwitchKhz = *switchKhz;
  }
  r.band = s.freqRange;
  // For an LNB type found in the table, its values replace the three text fields, and its kHz
  // limits become the band in MHz.
  if (const Lnb *row = findLNBType(s.lnbType)) {
    r.lof1Khz = row->lof1Khz;
    r.lof2Khz = row->lof2Khz;
    r.lnbSwitchKhz = row->switchKhz;
    r.band = {row->minFrequencyKhz / 1000, row->maxFrequencyKhz / 1000};
  } else {
    // For an unknown type, all three fields must read as integers; the first one that fails gives
    // the error, and the band stays at freqRange.
    for (auto [text, target] :
         {std::pair{&s.lof1KhzText, &r.lof1Khz}, {&s.lof2KhzText, &r.lof2Khz}, {&s.switchKhzText, &r.lnbSwitchKhz}}) {
      auto v = readInteger(*text);
      if (!v)
        return Result<TuneRequest>::fail(v.error);
      *target = *v;
    }
  }
  return Result<TuneRequest>::ok(r);
}

Result<TunePlan> planTune(const TuneSettings &settings) {
  auto request = tuneRequest(settings);
  if (!request)
    return Result<TunePlan>::fail(request.error);
  return planTune(*request);
}

Result<TunePlan> planTune(const TuneRequest &s) {
  TunePlan plan;
  const bool horizontal = s.horizontal;
  const int64_t freqKhz = s.frequencyKhz;
  const int64_t symbolRate = s.symbolRateSps;
  const bool singleCable = s.singleCable.standard != SingleCable::Off;
  const bool committed = s.diseqc == DiSEqCMode::Version10 || s.diseqc == DiSEqCMode::Cascaded;
  const bool uncommitted = s.diseqc == DiSEqCMode::Version11 || s.diseqc == DiSEqCMode::Cascaded;

  if (singleCable && (s.diseqc != DiSEqCMode::None || s.burst != ToneBurst::None))
    return Result<TunePlan>::fail("Single cable takes no switch and no tone burst: the single-cable LNB or "
                                  "multiswitch selects the satellite itself");
  if (committed && !within(s.lnbPort, 1, 4))
    return Result<TunePlan>::fail("DiSEqC 1.0 port " + std::to_string(s.lnbPort) + " lies outside 1 to 4");
  if (uncommitted && !within(s.uncommittedPort, 1, 16))
    return Result<TunePlan>::fail("DiSEqC 1.1 port " + std::to_string(s.uncommittedPort) + " lies outside 1 to 16");
  if (singleCable)
    if (Status possible = checkSingleCableSettings(s.singleCable); !possible)
      return Result<TunePlan>::fail(std::move(possible.error));

  // In the cascaded mode each round sends the committed message and then the uncommitted one, and
  // the second round is marked repeated; any tone burst comes after all of them.
  if (singleCable) {
    // The command depends on the band: it is added below.
  } else if (s.diseqc == DiSEqCMode::None) {
    plan.diseqc.push_back({{0xE0, 0x00, 0x00}, 0});
  } else if (s.diseqc == DiSEqCMode::Version11) {
    for (bool repeated : {false, true})
      plan.diseqc.push_back({uncommittedSwitchMessage(s.uncommittedPort, repeated), kDiSEqCMessageGapMs});
  } else {
    // The band bit compares the Switch field, whatever the LNB type.
    const bool high = s.committedSwitchKhz.value_or(0) <= freqKhz;
    if (s.diseqc == DiSEqCMode::Version10) {
      // Version 1.0 sends the same message four times, only the first unmarked as a repeat, with
      // kDiSEqCGapMs after each instead of kDiSEqCMessageGapMs.
      for (int send = 0; send < 4; ++send)
        plan.diseqc.push_back({committedSwitchMessage(s.lnbPort, horizontal, high, send > 0), kDiSEqCGapMs});
    } else {
      for (bool repeated : {false, true}) {
        plan.diseqc.push_back({committedSwitchMessage(s.lnbPort, horizontal, high, repeated), kDiSEqCMessageGapMs});
        plan.diseqc.push_back({uncommittedSwitchMessage(s.uncommittedPort, repeated), kDiSEqCMessageGapMs});
      }
    }
  }
  if (s.burst != ToneBurst::None)
    plan.diseqc.push_back({toneBurstMessage(s.burst), kDiSEqCMessageGapMs});

  const int64_t lof1 = s.lof1Khz, lof2 = s.lof2Khz, switchFreq = s.lnbSwitchKhz;
  const SpinRange band = s.band;

  // The record carries kHz in 32 bits and the band decision compares signed
  // values: a frequency beyond that is refused rather than wrapped.
  if (freqKhz < 0 || freqKhz > INT32_MAX) {
    char message[96];
    // freqKhz/1000 has at most 16 digits and a sign, so the message fits in 96 bytes.
    std::snprintf(message, sizeof message, "%lld MHz is not a valid frequency", static_cast<long long>(freqKhz / 1000));
    return Result<TunePlan>::fail(message);
  }
  // A transponder the LNB cannot receive would be tuned to an intermediate
  // frequency outside the receiver's input (or, with a wrong oscillator,
  // to another transponder): it is refused with the band named.
  if (band.min < band.max && (freqKhz < int64_t{band.min} * 1000 || freqKhz > int64_t{band.max} * 1000))
    return Result<TunePlan>::fail(std::to_string(freqKhz / 1000) + " MHz lies outside " +
                                  lnbBandText(s.lnbType, band));

  TTunerParams &p = plan.params;
  p.Frequency = static_cast<uint32_t>(freqKhz);
  p.SymbolRate = static_cast<uint32_t>(symbolRate);
  // With LNB power on, horizontal gets 18 V and vertical 13 V; with it off, 0.
  p.Voltage = s.lnbPower ? (horizontal ? 18 : 13) : 0;
  // This choice uses the LNB's own switch frequency, not the DiSEqC Switch field. A switch of 0
  // always gives low band: LOF1 and no tone. With switch 11700000 and 11727000 kHz, LOF2 is used
  // and Tone22k is -1.
  const bool highBand = switchFreq > 0 && switchFreq <= freqKhz;
  p.LOF = static_cast<uint32_t>(highBand ? lof2 : lof1);
  p.Tone22k = highBand ? -1 : 0;
  p.Mode = 2;
  p.FEC = 0;
  p.Modulation = 0;
  p.Bandwidth = 0;
  p.Aux = 0;

  if (singleCable) {
    // The LNB's own oscillator gives the transponder's intermediate frequency
    // (below the transponder in the Ku band, above it in the C band); the
    // command asks the network to carry it on the user band, and the
    // receiver tunes that, with 13 V and no tone.
    const int64_t ifKhz = freqKhz >= int64_t{p.LOF} ? freqKhz - p.LOF : int64_t{p.LOF} - freqKhz;
    auto tune = singleCableTune(s.singleCable, ifKhz, horizontal, highBand);
    if (!tune)
      return Result<TunePlan>::fail(tune.error);
    // The single-cable command is the only message sent, with no wait after it, and the frequency
    // it returns replaces the transponder's.
    plan.diseqc.push_back({tune->command, 0});
    p.Frequency = static_cast<uint32_t>(tune->tunedKhz);
    p.LOF = KV_SINGLE_CABLE_LOF;
    p.Tone22k = 0;
    p.Voltage = s.lnbPower ? 13 : 0;
  }
  return Result<TunePlan>::ok(plan);
}

TuneResult tuneDevice(const TuneSettings &settings, TunerDevice &device) {
  auto request = tuneRequest(settings);
  if (!request)
    return {TuneOutcome::InvalidInput, request.error};
  return tuneDevice(*request, device);
}

TuneResult tuneDevice(const TuneRequest &request, TunerDevice &device) {
  auto plan = planTune(request);
  if (!plan)
    return {TuneOutcome::InvalidInput, plan.error};
  for (const DiSEqCSend &send : plan->diseqc) {
    // A failed send does not stop the sequence.
    device.sendDiSEqC(send.message, kDiSEqCOption); // the result is not looked at
    if (send.waitAfterMs > 0)
      device.sleepMs(send.waitAfterMs);
  }
  // The pause comes after the last DiSEqC message and before setTuner; a non-zero return gives
  // Refused with an empty message, and in that case the after-tune pause is skipped.
  device.sleepMs(kBeforeTuneMs);
  if (device.setTuner(plan->params) != 0)
    return {TuneOutcome::Refused, {}};
  device.sleepMs(kAfterTuneMs);
  return {TuneOutcome::Tuned, {}};
}

} // namespace korvane
