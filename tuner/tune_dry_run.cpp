/*
 * Turns a tune into text without touching a device: the settings are read into a request, planTune
 * makes the plan, and each DiSEqC send and then each record field becomes one line. A failure in
 * reading or planning passes its message on unchanged and gives no lines; the pauses after the
 * sends are not written.
 */
#include "tuner/tune_dry_run.h"

#include <cstdio>

namespace korvane {

std::string hexBytes(const std::vector<uint8_t> &bytes) {
  std::string line;
  for (uint8_t byte : bytes) {
    char hex[4];
    // Four bytes hold the two hex digits and the terminating zero.
    std::snprintf(hex, sizeof hex, "%02X", byte);
    // The blank goes only between pairs, so {0xE0, 0x10} gives "E0 10" with no trailing blank.
    if (!line.empty())
      line += ' ';
    line += hex;
  }
  return line;
}

Result<std::vector<std::string>> tuneDryRunLines(const TuneSettings &settings) {
  const auto request = tuneRequest(settings);
  if (!request)
    return Result<std::vector<std::string>>::fail(request.error);
  return tuneDryRunLines(*request);
}

Result<std::vector<std::string>> tuneDryRunLines(const TuneRequest &request) {
  auto plan = planTune(request);
  if (!plan)
    return Result<std::vector<std::string>>::fail(plan.error);
  std::vector<std::string> lines;
  for (const DiSEqCSend &send : plan->diseqc) {
    std::string line = hexBytes(send.message);
    // A one-byte message is the tone burst (plugins/api/device_api.h).
    if (send.message.size() == 1)
      line += send.message[0] == KV_TONE_BURST_A ? " (tone burst A)" : " (tone burst B)";
    lines.push_back(line);
  }
  const TTunerParams &p = plan->params;
  // Every field is widened to long long so that one formatter serves them all.
  auto field = [&](const char *name, long long value) {
    lines.push_back(std::string(name) + "=" + std::to_string(value));
  };
  field("Frequency", p.Frequency);
  field("Mode", p.Mode);
  field("SymbolRate", p.SymbolRate);
  field("LOF", p.LOF);
  field("Tone22k", p.Tone22k);
  field("Voltage", p.Voltage);
  field("FEC", p.FEC);
  field("Modulation", p.Modulation);
  field("Bandwidth", p.Bandwidth);
  field("Aux", p.Aux);
  return Result<std::vector<std::string>>::ok(lines);
}

} // namespace korvane
