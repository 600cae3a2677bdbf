#pragma once
// The device access in use by the plug-in (see device_access.h).

#include "device_access.h"

namespace korvane::linuxdvb {

// The table in use: the system's calls unless a test has installed its own.
const TLinuxDVBDeviceAccess &dev();

// Installs `access` (copied), or the system's calls when null.
void setDeviceAccess(const TLinuxDVBDeviceAccess *access);

} // namespace korvane::linuxdvb
