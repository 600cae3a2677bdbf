#pragma once
// The frontend's own readings that a plug-in may offer beside the level and
// quality through its optional details export: the lock bits, signal strength
// and carrier-to-noise ratio.

#include "device_signal_details.h"

#include <string>

namespace korvane::cli {

// The readings as the meter line's tail: " lock=0x1f", then " signal_dbm=-45.2"
// and " cnr_db=11.3" where the driver gave them (one decimal each).
std::string signalDetailsText(const TSignalDetails &details);

// The plug-in's optional DVBGetSignalDetails export; null when it has none.
TDVBGetSignalDetails signalDetailsFunction(void *module);

} // namespace korvane::cli
