#pragma once
// Ctrl-C during a meter or a scan: the command stops at its next step and
// still closes and unloads the device.

namespace korvane::cli {

void installInterruptHandler();
bool interrupted();

} // namespace korvane::cli
