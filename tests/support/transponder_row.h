#pragma once
// A transponder row as a test writes it: the file's letter and FEC text, and
// the level and quality a scan would have measured.

#include "tuner/transponder.h"

#include <string_view>

namespace korvane::test {

inline Transponder row(int freq, std::string_view pol, int symbol, std::string_view fec, int level = 0,
                       int quality = 0) {
  Transponder r;
  r.frequencyMhz = freq;
  r.symbolRateKsps = symbol;
  r.polarization = polarizationOfLetter(pol);
  readFecFileText(fec, r);
  r.level = level;
  r.quality = quality;
  return r;
}

} // namespace korvane::test
