#pragma once
// The device of a command: a session of the core's, opened from the program's
// Device folder, with korvane's line when it does not open.

#include "common/result.h"
#include "tuner/device_session.h"

#include <string>

namespace korvane::cli {

// Opens `name` in `session`, or fails with the error line with the loader's
// or the plug-in's reason (nothing is left loaded then).
Status openCommandDevice(DeviceSession &session, const std::string &programFolder, const std::string &name);

} // namespace korvane::cli
