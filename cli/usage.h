#pragma once

namespace korvane::cli {

// What `korvane help` prints.
const char *usageText();

} // namespace korvane::cli
