#pragma once
// The frontend's own readings that the LinuxDVB plug-in offers beside the
// level and quality: the lock bits, signal strength and carrier-to-noise ratio.

#include "linuxdvb_details.h"

#include <string>

namespace korvane::cli {

// The readings as the meter line's tail: " lock=0x1f", then " signal_dbm=-45.2"
// and " cnr_db=11.3" where the driver gave them (one decimal each).
std::string signalDetailsText(const TLinuxDVBSignalDetails &details);

// The plug-in's optional DVBGetSignalDetails export; null when it has none.
TDVBGetSignalDetails signalDetailsFunction(void *module);

} // namespace korvane::cli
