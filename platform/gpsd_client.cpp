#include "platform/gpsd_client.h"
#include "platform/socket_wait.h"

#include <QPromise>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane {
namespace {

// A line of gpsd's is a few hundred bytes; a SKY report with many
// satellites a few kilobytes. A longer one is no report of gpsd's.
constexpr size_t kMostLineBytes = 64 * 1024;

GpsdAnswer failure(std::string why) {
  GpsdAnswer a;
  a.error = std::move(why);
  return a;
}

} // namespace

GpsdAnswer waitForGpsFix(const std::string &host, unsigned short port, int timeoutMs,
                         const std::function<bool()> &keepWaiting) {
  const auto deadline = SocketClock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string where = "gpsd at " + host + ":" + std::to_string(port);
  const std::string seconds = std::to_string((timeoutMs + 999) / 1000) + " s";

  bool timedOut = false;
  const Addresses found = resolveBefore(host, port, SOCK_STREAM, deadline, timedOut);
  if (!found)
    return failure("the host " + host + " of gpsd was not found" + (timedOut ? " within " + seconds : ""));

  SocketFd s;
  s.fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, found->ai_protocol);
  if (s.fd < 0)
    return failure(std::string("no socket for gpsd: ") + std::strerror(errno));
  if (::connect(s.fd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS)
    return failure("no connection to " + where + ": " + std::strerror(errno) + " (is gpsd running?)");
  const SocketWait connected = waitForSocket(s.fd, POLLOUT, deadline, keepWaiting);
  if (connected == SocketWait::Cancelled) {
    GpsdAnswer a = failure("the wait for gpsd was cancelled");
    a.cancelled = true;
    return a;
  }
  int soError = 0;
  socklen_t len = sizeof soError;
  if (connected == SocketWait::TimedOut)
    return failure("no connection to " + where + " within " + seconds);
  if (connected == SocketWait::Failed || ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0)
    return failure("no connection to " + where + ": " + std::strerror(soError != 0 ? soError : errno) +
                   " (is gpsd running?)");
  const std::string request = kGpsdWatchRequest;
  if (::send(s.fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
    return failure("the request could not be sent to " + where + ": " + std::strerror(errno));

  // What has been heard, for the reason when no fix comes.
  bool heard = false;
  std::optional<int> devices;
  int lastMode = -1;
  const auto noFix = [&](const std::string &ending) {
    if (!heard)
      return failure(where + " said nothing " + ending);
    if (devices && *devices == 0 && lastMode < 0)
      return failure(where + " knows no GPS receiver: none is plugged in or named to it");
    if (lastMode >= 0)
      return failure("the GPS receiver has no fix " + ending + " (it needs a clear view of the sky)");
    return failure(where + " sent no position " + ending);
  };

  std::string pending;
  char buf[4096];
  for (;;) {
    const SocketWait ready = waitForSocket(s.fd, POLLIN, deadline, keepWaiting);
    if (ready == SocketWait::Cancelled) {
      GpsdAnswer a = failure("the wait for gpsd was cancelled");
      a.cancelled = true;
      return a;
    }
    if (ready == SocketWait::TimedOut)
      return noFix("within " + seconds);
    if (ready == SocketWait::Failed)
      return failure(std::string("the connection to ") + where + " failed: " + std::strerror(errno));
    const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
      continue;
    if (n <= 0)
      return noFix("before it closed the connection");
    pending.append(buf, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const GpsdReport report = parseGpsdReport(std::string_view(pending).substr(0, end));
      heard = heard || !report.reportClass.empty();
      if (report.reportClass == "DEVICES")
        devices = report.deviceCount;
      if (report.reportClass == "TPV")
        lastMode = report.mode;
      if (report.fix) {
        GpsdAnswer a;
        a.fix = report.fix;
        return a;
      }
    }
    if (pending.size() > kMostLineBytes)
      return failure(where + " sent a line of more than " + std::to_string(kMostLineBytes / 1024) +
                     " KiB, which is no report of gpsd's");
  }
}

QFuture<GpsdAnswer> waitForGpsFixInBackground(const std::string &host, unsigned short port, int timeoutMs,
                                              std::shared_ptr<std::atomic<bool>> cancel) {
  auto promise = std::make_shared<QPromise<GpsdAnswer>>();
  QFuture<GpsdAnswer> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, host, port, timeoutMs, cancel] {
    promise->addResult(waitForGpsFix(host, port, timeoutMs, [cancel] { return !cancel->load(); }));
    promise->finish();
  });
  return future;
}

} // namespace korvane
