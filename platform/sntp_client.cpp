#include "platform/sntp_client.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace korvane {
namespace {

double unixNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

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

} // namespace

SntpAnswer querySntp(const std::string &host, unsigned short port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo *found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
    return failure("the time server " + host + " was not found");
  Socket s;
  s.fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (s.fd < 0 || ::connect(s.fd, found->ai_addr, found->ai_addrlen) != 0) {
    ::freeaddrinfo(found);
    return failure(std::string("no connection to the time server: ") + std::strerror(errno));
  }
  ::freeaddrinfo(found);

  const double sent = unixNow();
  const SntpRequest request = makeSntpRequest(sent);
  if (::send(s.fd, request.bytes.data(), request.bytes.size(), 0) != static_cast<ssize_t>(request.bytes.size()))
    return failure(std::string("the request could not be sent: ") + std::strerror(errno));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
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
