#pragma once
// The "Change" button of the Device group: which device list choice may be
// stored as the `device` value for the next start.

#include <optional>

namespace korvane {

// The device list accepts typed text, which leaves no entry chosen (index -1).
// Only an index of a list entry is storable; anything else gives no value and
// the stored device stays as it is.
std::optional<int> storableDeviceIndex(int listIndex);

} // namespace korvane
