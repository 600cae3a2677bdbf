#pragma once
// A TunerDevice that records every call as one line of text, in order, and
// keeps the tuning records it was given.

#include "tuner/tuner_device.h"

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::test {

class RecordingDevice : public TunerDevice {
public:
  int32_t sendDiSEqC(const std::vector<uint8_t> &message, uint8_t option) override {
    std::string line = "diseqc";
    for (uint8_t b : message) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", b);
      line += hex;
    }
    calls.push_back(line + " option " + std::to_string(option));
    return 0;
  }
  int32_t setTuner(const TTunerParams &params) override {
    calls.push_back("tune");
    records.push_back(params);
    return tuneResult;
  }
  int32_t getTunerStatus(uint8_t &level, uint8_t &quality) override {
    calls.push_back("status");
    level = statusLevel;
    quality = statusQuality;
    return 1;
  }
  void sleepMs(int ms) override { calls.push_back("sleep " + std::to_string(ms)); }

  std::vector<std::string> calls;
  std::vector<TTunerParams> records;
  int32_t tuneResult = 0;
  uint8_t statusLevel = 100;
  uint8_t statusQuality = 100;
};

} // namespace korvane::test
