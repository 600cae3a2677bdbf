/*
 * querySntp resolves the host, connects a UDP socket to the first address found and sends one
 * request stamped with the wall-clock send time. It then waits, under one deadline, for a datagram
 * that parseSntpAnswer accepts, skipping any it rejects. The parser gets the request's transmit
 * timestamp together with the send and receive times. querySntpInBackground runs that same call on
 * Qt's global thread pool and reports through a shared promise. RealClock moves CLOCK_REALTIME by
 * an offset, and systemClock() returns one function-local instance of it.
 */
#include "platform/sntp_client.h"
#include "platform/socket_wait.h"

#include <QPromise>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace korvane {
namespace {

double unixNow() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

SntpAnswer failure(std::string why) {
  SntpAnswer a;
  a.error = std::move(why);
  return a;
}

} // namespace

SntpAnswer querySntp(const std::string &host, unsigned short port, int timeoutMs) {
  // One deadline for the whole request: the name look-up, the connection and
  // the answer.
  const auto deadline = SocketClock::now() + std::chrono::milliseconds(timeoutMs);
  bool timedOut = false;
  const Addresses found = resolveBefore(host, port, SOCK_DGRAM, deadline, timedOut);
  if (timedOut)
    return failure("the time server " + host + " was not found in time");
  if (!found)
    return failure("the time server " + host + " was not found");
  SocketFd s;
  // SocketFd closes the descriptor on every return below, including the failure returns.
  s.fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  // Only the first address of the look-up is tried; a refusal there ends the request.
  if (s.fd < 0 || ::connect(s.fd, found->ai_addr, found->ai_addrlen) != 0)
    return failure(std::string("no connection to the time server: ") + std::strerror(errno));

  const double sent = unixNow();
  const SntpRequest request = makeSntpRequest(sent);
  if (::send(s.fd, request.bytes.data(), request.bytes.size(), 0) != static_cast<ssize_t>(request.bytes.size()))
    return failure(std::string("the request could not be sent: ") + std::strerror(errno));

  // Keeps the reason of the latest rejected datagram, so a timeout after a bad answer reports that
  // rather than plain silence.
  std::string lastError = "no answer from the time server";
  for (;;) {
    if (waitForSocket(s.fd, POLLIN, deadline) != SocketWait::Ready)
      return failure(lastError);
    std::uint8_t buf[512];
    const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
    const double received = unixNow();
    if (n < 0)
      return failure(std::string("no answer from the time server: ") + std::strerror(errno));
    // An empty datagram (n == 0) still goes to the parser with length 0, which decides whether it
    // is usable.
    SntpAnswer a = parseSntpAnswer(buf, static_cast<size_t>(n), request.transmitTimestamp, sent, received);
    if (a.ok)
      return a;
    // A stray or broken datagram: keep waiting for the real answer.
    lastError = "the time server's answer was not usable: " + a.error;
  }
}

QFuture<SntpAnswer> querySntpInBackground(const std::string &host, unsigned short port, int timeoutMs) {
  // Shared so the promise outlives this function: the pool task holds its own copy until it calls
  // finish().
  auto promise = std::make_shared<QPromise<SntpAnswer>>();
  QFuture<SntpAnswer> future = promise->future();
  // Started before the task is queued, so the returned future already counts as running.
  promise->start();
  QThreadPool::globalInstance()->start([promise, host, port, timeoutMs] {
    promise->addResult(querySntp(host, port, timeoutMs));
    promise->finish();
  });
  return future;
}

namespace {

class RealClock final : public SystemClock {
public:
  bool adjust(double offsetSeconds) override {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
      return false;
    const double target = static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 + offsetSeconds;
    timespec set{};
    set.tv_sec = static_cast<time_t>(target);
    // Splits the target into whole and fractional seconds: now 100.25 s with offset -0.5 gives
    // target 99.75, so tv_sec 99 and tv_nsec 750000000.
    set.tv_nsec = static_cast<long>((target - static_cast<double>(set.tv_sec)) * 1e9);
    return ::clock_settime(CLOCK_REALTIME, &set) == 0;
  }
};

} // namespace

SystemClock &systemClock() {
  static RealClock clock;
  return clock;
}

} // namespace korvane
