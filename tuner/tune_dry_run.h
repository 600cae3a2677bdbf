#pragma once
// What a tune would send, as text: for the command line's dry run.

#include "tuner/result.h"
#include "tuner/tune.h"

#include <string>
#include <vector>

namespace korvane {

// The dry run of a tune: each DiSEqC message as hex bytes ("E0 00 00"), one
// line per send, then the record's fields as Name=value lines in record order.
Result<std::vector<std::string>> tuneDryRunLines(const TuneSettings &settings);

} // namespace korvane
