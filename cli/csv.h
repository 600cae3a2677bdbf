#pragma once
// CSV output: control characters shown as escapes (see terminal_text.h),
// fields quoted where they must be (a comma or a quote inside), quotes inside
// doubled.

#include "tuner/transponder.h"

#include <initializer_list>
#include <string>

namespace korvane::cli {

std::string csvField(const std::string &text);

// The fields joined by commas, each quoted as needed.
std::string csvLine(std::initializer_list<std::string> fields);

// A transponder row as freq,pol,symbol_rate,fec.
std::string transponderCsv(const Transponder &row);

} // namespace korvane::cli
