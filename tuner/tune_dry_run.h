#pragma once
// What a tune would send, as text: for the command line's dry run.

#include "common/result.h"
#include "tuner/tune.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// Bytes as upper-case hex pairs with a blank between them: "E0 31 6E E0 66".
std::string hexBytes(const std::vector<uint8_t> &bytes);

// The dry run of a tune: each DiSEqC message as hex bytes ("E0 00 00"), one
// line per send (the tone burst as "00 (tone burst A)"), then the record's fields as Name=value lines in record order.
Result<std::vector<std::string>> tuneDryRunLines(const TuneRequest &request);
Result<std::vector<std::string>> tuneDryRunLines(const TuneSettings &settings);

} // namespace korvane
