#pragma once
// The device plug-ins the program knows, indexed by the stored `device` value.

#include <string>
#include <vector>

namespace korvane {

// The device chosen when none is stored, or after a device failed to load or
// open: the simulated one.
constexpr int kDefaultDevice = 3;

struct DeviceChoice {
  const char *pluginName; // file name without the library suffix
  const char *listEntry;  // the text in the Tuner tab's device list
};

// Every known device, in `device` order.
const std::vector<DeviceChoice> &deviceChoices();

// The plug-in name for a stored `device` value; empty for an unknown value.
std::string pluginNameForDevice(int device);

// Why an unknown stored `device` value loads nothing: "the stored device
// number 7 names no device (0 to 4 are known)".
std::string unknownDeviceReason(int device);

// The device list's entry for a plug-in name ("Null" for "Test"); the name
// itself for one the list does not hold.
std::string deviceListEntry(const std::string &pluginName);

} // namespace korvane
