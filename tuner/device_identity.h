#pragma once
// What the loaded plug-in says of its device through DVBGetInfo.

#include "device_api.h"

#include <cstdint>
#include <string>

namespace korvane {

struct DevicePlugin;

// The frontend types of the info record.
enum class FrontendType : uint8_t { Unknown = 0, Satellite = 1, Cable = 2, Terrestrial = 3 };

struct DeviceIdentity {
  std::string name; // as the plug-in gives it; may be empty
  FrontendType frontend = FrontendType::Unknown;
};

// Asks the bound plug-in for its info record (any time after loading) and
// reads it safely: the name up to its terminator or the end of its 256 bytes,
// a frontend type beyond 3 taken as not known.
DeviceIdentity readDeviceIdentity(const DevicePlugin &plugin);
// The same from a record already read.
DeviceIdentity deviceIdentity(const TDeviceInfo &info);

} // namespace korvane
