#pragma once
// Whole numbers in field and file texts.

#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The signed 32-bit decimal integer that is the whole of `text`: an optional
// '+' or '-' and at least one digit, nothing else; empty otherwise (also when
// the number does not fit 32 bits).
std::optional<int32_t> parseInteger(std::string_view text);

// "'<text>' is not a valid integer value", the message of a failed conversion.
std::string notAnIntegerMessage(std::string_view text);

// parseInteger with the conversion message as its error.
Result<int32_t> readInteger(std::string_view text);

} // namespace korvane
