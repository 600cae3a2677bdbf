#pragma once
// Ctrl-C or a termination request (SIGINT, SIGTERM) during a meter, a scan or
// an import: the command stops at its next step, still closes and unloads
// the device, and an import leaves the transponder file as it was.
//
// Whatever a command waits on, it ends within a second of the request: one
// still running kInterruptGraceMs after it (held up in a device's call, an
// open or a read that does not return) is ended there and then, with a line
// on standard error and exit status 1; so is one given a second request.

namespace korvane::cli {

// How long a command has to stop by itself once asked to.
inline constexpr int kInterruptGraceMs = 700;

void installInterruptHandler();
bool interrupted();

} // namespace korvane::cli
