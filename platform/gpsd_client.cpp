#include "platform/gpsd_client.h"
#include "platform/socket_wait.h"

#include <QPromise>
#include <QThreadPool>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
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

bool blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The start of a line that is not gpsd's, for the message: printable ASCII,
// anything else shown as '?', at most 40 characters.
std::string excerpt(std::string_view line) {
  constexpr size_t kMost = 40;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
    line.remove_suffix(1);
  std::string shown;
  for (size_t i = 0; i < line.size() && i < kMost; ++i)
    shown += line[i] >= 0x20 && line[i] < 0x7F ? line[i] : '?';
  return line.size() > kMost ? shown + "..." : shown;
}

// The text of the value that a member of the line's outer object holds: a
// string with its quotes, or a number. Strings are passed over whole, so a
// name inside a value or in a nested object is not taken for the member.
std::optional<std::string_view> outerValue(std::string_view line, std::string_view name) {
  int depth = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '"') {
      const size_t start = ++i;
      while (i < line.size() && line[i] != '"')
        i += line[i] == '\\' ? 2 : 1;
      if (i >= line.size())
        return std::nullopt;
      if (depth != 1 || line.substr(start, i - start) != name)
        continue;
      size_t at = line.find_first_not_of(" \t", i + 1);
      if (at == std::string_view::npos || line[at] != ':')
        continue;
      at = line.find_first_not_of(" \t", at + 1);
      if (at == std::string_view::npos)
        return std::nullopt;
      const size_t end = line[at] == '"' ? line.find('"', at + 1) + 1 : line.find_first_not_of("+-.0123456789eE", at);
      return line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    }
  }
  return std::nullopt;
}

// A number's text as a double; one beyond a double's range is infinite (or
// zero, for a tiny one).
std::optional<double> numberValue(std::optional<std::string_view> text) {
  if (!text || text->empty())
    return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (end != text->data() + text->size())
    return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    const bool tiny = text->find("e-") != std::string_view::npos || text->find("E-") != std::string_view::npos;
    return tiny ? 0.0 : text->front() == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  if (ec != std::errc())
    return std::nullopt;
  return value;
}

// A TPV report with a 2D or 3D fix whose position lies off the globe:
// latitude beyond 90 degrees, longitude beyond 180, or a number beyond any
// range (which the report reader does not take for a report at all). Its
// latitude and longitude as the receiver sent them, "(91, 181)".
std::optional<std::string> impossiblePosition(std::string_view line) {
  const std::optional<double> mode = numberValue(outerValue(line, "mode"));
  if (outerValue(line, "class") != "\"TPV\"" || !mode || (*mode != 2 && *mode != 3))
    return std::nullopt;
  const std::optional<double> lat = numberValue(outerValue(line, "lat")), lon = numberValue(outerValue(line, "lon"));
  if (!lat || !lon || (std::fabs(*lat) <= 90 && std::fabs(*lon) <= 180))
    return std::nullopt;
  // Nine digits at most, with a point whatever the locale: "(91, 181)",
  // "(1e+300, 13.4)", "(52.5, -inf)".
  const auto text = [](double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 9).ptr;
    return std::string(digits, end);
  };
  return "(" + text(*lat) + ", " + text(*lon) + ")";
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
  std::string impossible; // the last position off the globe, "(91, 181)"
  std::string pending;
  const auto notGpsd = [&](std::string_view line) {
    return failure(where + " answered with \"" + excerpt(line) + "\", which is not gpsd's protocol");
  };
  const auto noFix = [&](const std::string &ending) {
    if (!heard && !blank(pending))
      return notGpsd(pending);
    if (!heard)
      return failure(where + " said nothing " + ending);
    if (!impossible.empty())
      return failure("the GPS receiver sent an impossible position " + impossible + " and no other fix " + ending);
    if (devices && *devices == 0 && lastMode < 0)
      return failure(where + " knows no GPS receiver: none is plugged in or named to it");
    if (lastMode >= 0)
      return failure("the GPS receiver has no fix " + ending + " (it needs a clear view of the sky)");
    return failure(where + " sent no position " + ending);
  };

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
      const std::string_view line = std::string_view(pending).substr(0, end);
      const GpsdReport report = parseGpsdReport(line);
      const std::optional<std::string> offTheGlobe = report.fix ? std::nullopt : impossiblePosition(line);
      // Something else listening on gpsd's port shows itself in its first
      // line; once gpsd has spoken, a line it sends that is not read here is
      // passed over.
      if (!heard && report.reportClass.empty() && !offTheGlobe && !blank(line))
        return notGpsd(line);
      heard = heard || !report.reportClass.empty() || offTheGlobe;
      if (offTheGlobe)
        impossible = *offTheGlobe;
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
