/*
 * Takes a list index as the device value only when it names a list entry.
 */
#include "tuner/device_choice.h"

#include "tuner/device_names.h"

namespace korvane {

std::optional<int> storableDeviceIndex(int listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<int>(deviceChoices().size()))
    return std::nullopt;
  return listIndex;
}

} // namespace korvane
