#pragma once
// Asks a time server for the time over UDP, waiting a bounded time.

#include "common/sntp.h"

#include <QFuture>

#include <string>

namespace korvane {

// Sends one request to host:port and waits for the answer; the whole request,
// the look-up of the host's name included, ends after timeoutMs at most.
// A host that does not resolve in time, a socket error, no answer in time or
// an unusable answer all come back as !ok with the reason in `error`.
SntpAnswer querySntp(const std::string &host, unsigned short port, int timeoutMs);

// The same request on a thread of Qt's global pool, so that the calling
// thread (the window's) goes on; the future has the answer within the bound.
QFuture<SntpAnswer> querySntpInBackground(const std::string &host, unsigned short port, int timeoutMs);

// The computer's clock, behind an interface: setting it needs the right to
// change the system time, which an ordinary user does not have.
class SystemClock {
public:
  virtual ~SystemClock() = default;
  // Moves the clock by `offsetSeconds`; false when the system refuses.
  virtual bool adjust(double offsetSeconds) = 0;
};

SystemClock &systemClock();

inline constexpr const char *kTimeServer = "pool.ntp.org";

} // namespace korvane
