#include "platform/sntp_client.h"

#include <QPromise>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <system_error>
#include <thread>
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

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0)
      ::close(fd);
  }
};

struct AddressesDeleter {
  void operator()(addrinfo *a) const {
    if (a != nullptr)
      ::freeaddrinfo(a);
  }
};
using Addresses = std::unique_ptr<addrinfo, AddressesDeleter>;

addrinfo datagramHints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = flags;
  return hints;
}

// A name look-up handed to a thread of its own. The system's resolver cannot
// be interrupted, so when the wait ends first the thread is left to finish
// alone and frees its answer itself.
struct Lookup {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  Addresses found;
};

// The addresses of host:service, or none when the name does not resolve or
// the answer has not come by the deadline (`timedOut` then says so).
Addresses resolveBefore(const std::string &host, const std::string &service,
                        std::chrono::steady_clock::time_point deadline, bool &timedOut) {
  timedOut = false;
  // A numeric address needs no name server and is read at once.
  const addrinfo numeric = datagramHints(AI_NUMERICHOST);
  addrinfo *found = nullptr;
  if (::getaddrinfo(host.c_str(), service.c_str(), &numeric, &found) == 0)
    return Addresses(found);

  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host, service] {
      const addrinfo hints = datagramHints(0);
      addrinfo *answer = nullptr;
      if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &answer) != 0)
        answer = nullptr;
      const std::lock_guard<std::mutex> lock(lookup->mutex);
      lookup->found.reset(answer);
      lookup->done = true;
      lookup->finished.notify_all();
    }).detach();
  } catch (const std::system_error &) {
    return nullptr; // no thread to be had: as if the name were unknown
  }
  std::unique_lock<std::mutex> lock(lookup->mutex);
  if (!lookup->finished.wait_until(lock, deadline, [&] { return lookup->done; })) {
    timedOut = true;
    return nullptr;
  }
  return std::move(lookup->found);
}

} // namespace

SntpAnswer querySntp(const std::string &host, unsigned short port, int timeoutMs) {
  // One deadline for the whole request: the name look-up, the connection and
  // the answer.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool timedOut = false;
  const Addresses found = resolveBefore(host, std::to_string(port), deadline, timedOut);
  if (timedOut)
    return failure("the time server " + host + " was not found in time");
  if (!found)
    return failure("the time server " + host + " was not found");
  Socket s;
  s.fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (s.fd < 0 || ::connect(s.fd, found->ai_addr, found->ai_addrlen) != 0)
    return failure(std::string("no connection to the time server: ") + std::strerror(errno));

  const double sent = unixNow();
  const SntpRequest request = makeSntpRequest(sent);
  if (::send(s.fd, request.bytes.data(), request.bytes.size(), 0) != static_cast<ssize_t>(request.bytes.size()))
    return failure(std::string("the request could not be sent: ") + std::strerror(errno));

  std::string lastError = "no answer from the time server";
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0)
      return failure(lastError);
    pollfd p{s.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return failure(lastError);
    std::uint8_t buf[512];
    const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
    const double received = unixNow();
    if (n < 0)
      return failure(std::string("no answer from the time server: ") + std::strerror(errno));
    SntpAnswer a = parseSntpAnswer(buf, static_cast<size_t>(n), request.transmitTimestamp, sent, received);
    if (a.ok)
      return a;
    // A stray or broken datagram: keep waiting for the real answer.
    lastError = "the time server's answer was not usable: " + a.error;
  }
}

QFuture<SntpAnswer> querySntpInBackground(const std::string &host, unsigned short port, int timeoutMs) {
  auto promise = std::make_shared<QPromise<SntpAnswer>>();
  QFuture<SntpAnswer> future = promise->future();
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
