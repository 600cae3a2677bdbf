/*
 * Holds the fixed table of known plug-ins, whose position is the stored device value, and maps
 * values and plug-in names through it.
 */
#include "tuner/device_names.h"

namespace korvane {

const std::vector<DeviceChoice> &deviceChoices() {
  static const std::vector<DeviceChoice> choices = {
      {"Tornel1", "Tornel1"}, {"Tornel2", "Tornel2"},   {"Tornel3", "Tornel3"},
      {"Test", "Null"},       {"LinuxDVB", "LinuxDVB"}, // a DVB-S/S2 card through the kernel's DVB interface
  };
  return choices;
}

std::string pluginNameForDevice(int device) {
  const auto &choices = deviceChoices();
  // Negative or past-the-end values, such as 7 with five entries, give an empty name.
  if (device < 0 || device >= static_cast<int>(choices.size()))
    return {};
  return choices[static_cast<size_t>(device)].pluginName;
}

std::string unknownDeviceReason(int device) {
  // The highest known number is the table's size less one: 4 for five entries.
  return "the stored device number " + std::to_string(device) + " names no device (0 to " +
         std::to_string(deviceChoices().size() - 1) + " are known)";
}

std::string deviceListEntry(const std::string &pluginName) {
  for (const DeviceChoice &choice : deviceChoices())
    if (pluginName == choice.pluginName)
      return choice.listEntry;
  // A name the table does not hold is shown as it is.
  return pluginName;
}

} // namespace korvane
