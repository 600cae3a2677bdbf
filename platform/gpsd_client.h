#pragma once
// The site from a GPS receiver behind gpsd: a small client of gpsd's JSON
// protocol over TCP that waits a bounded time for a 2D or 3D fix.

#include "sun/gpsd_report.h"

#include <QFuture>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane {

struct GpsdAnswer {
  std::optional<GpsFix> fix;
  std::string error; // why there is none, for the user: no gpsd, no receiver, no fix in time
  bool cancelled = false;
};

// Connects to gpsd at host:port, asks for its reports and waits for the
// first TPV report with a 2D or 3D fix, timeoutMs at most in all, the name
// look-up included. `keepWaiting`, when given, is called about every 50 ms
// while the answer is awaited (the window repaints there; Ctrl-C ends the
// command line's wait); when it returns false the wait ends as cancelled.
GpsdAnswer waitForGpsFix(const std::string &host, unsigned short port, int timeoutMs,
                         const std::function<bool()> &keepWaiting = {});

// The same wait on a thread of Qt's pool, for the window: the answer comes
// through the future; setting *cancel ends the wait within 50 ms as cancelled.
QFuture<GpsdAnswer> waitForGpsFixInBackground(const std::string &host, unsigned short port, int timeoutMs,
                                              std::shared_ptr<std::atomic<bool>> cancel);

} // namespace korvane
