#pragma once
// What the small network clients off the window's thread share (the time
// server's, gpsd's): the socket and the name look-up's answer freed on every
// path, the look-up and the waits on the socket all bounded by one deadline.

#include <chrono>
#include <functional>
#include <memory>
#include <netdb.h>
#include <string>

namespace korvane {

using SocketClock = std::chrono::steady_clock;

struct SocketFd {
  int fd = -1;
  SocketFd() = default;
  SocketFd(const SocketFd &) = delete;
  SocketFd &operator=(const SocketFd &) = delete;
  ~SocketFd();
};

struct AddressesDeleter {
  void operator()(addrinfo *a) const;
};
using Addresses = std::unique_ptr<addrinfo, AddressesDeleter>;

// The addresses of host:port for sockets of `socketType`, or none when the
// name does not resolve or the answer has not come by the deadline
// (`timedOut` then says so). A numeric address is read at once.
Addresses resolveBefore(const std::string &host, unsigned short port, int socketType, SocketClock::time_point deadline,
                        bool &timedOut);

enum class SocketWait { Ready, TimedOut, Failed, Cancelled };

// Waits for `events` (POLLIN, POLLOUT) on the socket until the deadline. With
// keepWaiting, asks it every 50 ms and ends with Cancelled when it says no.
SocketWait waitForSocket(int fd, short events, SocketClock::time_point deadline,
                         const std::function<bool()> &keepWaiting = {});

} // namespace korvane
