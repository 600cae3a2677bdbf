/*
 * Reads a plug-in's info record into a name and a frontend type, bounding the name by its array
 * and mapping unknown frontend values to Unknown.
 */
#include "tuner/device_identity.h"

#include "tuner/device_plugin.h"

#include <cstring>

namespace korvane {

DeviceIdentity readDeviceIdentity(const DevicePlugin &plugin) {
  if (plugin.DVBGetInfo == nullptr)
    return {};
  TDeviceInfo info;
  // Zeroed first, so fields the plug-in leaves unwritten read as an empty name and Unknown.
  std::memset(&info, 0, sizeof info);
  plugin.DVBGetInfo(&info);
  return deviceIdentity(info);
}

DeviceIdentity deviceIdentity(const TDeviceInfo &info) {
  DeviceIdentity identity;
  identity.name.assign(info.Name, strnlen(info.Name, sizeof info.Name));
  if (info.FrontendType <= static_cast<uint8_t>(FrontendType::Terrestrial))
    identity.frontend = static_cast<FrontendType>(info.FrontendType);
  return identity;
}

} // namespace korvane
