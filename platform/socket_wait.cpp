#include "platform/socket_wait.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace korvane {
namespace {

// How often keepWaiting is asked.
constexpr int kTickMs = 50;

addrinfo lookupHints(int socketType, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = socketType;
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

} // namespace

SocketFd::~SocketFd() {
  if (fd >= 0)
    ::close(fd);
}

void AddressesDeleter::operator()(addrinfo *a) const {
  if (a != nullptr)
    ::freeaddrinfo(a);
}

Addresses resolveBefore(const std::string &host, unsigned short port, int socketType, SocketClock::time_point deadline,
                        bool &timedOut) {
  timedOut = false;
  const std::string service = std::to_string(port);
  // A numeric address needs no name server and is read at once.
  const addrinfo numeric = lookupHints(socketType, AI_NUMERICHOST);
  addrinfo *found = nullptr;
  if (::getaddrinfo(host.c_str(), service.c_str(), &numeric, &found) == 0)
    return Addresses(found);

  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host, service, socketType] {
      const addrinfo hints = lookupHints(socketType, 0);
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

SocketWait waitForSocket(int fd, short events, SocketClock::time_point deadline,
                         const std::function<bool()> &keepWaiting) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketClock::now()).count();
    if (left <= 0)
      return SocketWait::TimedOut;
    const long long slice = keepWaiting ? std::min<long long>(left, kTickMs) : left;
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(slice));
    if (ready < 0 && errno != EINTR)
      return SocketWait::Failed;
    if (ready > 0)
      return SocketWait::Ready;
    if (keepWaiting && !keepWaiting())
      return SocketWait::Cancelled;
  }
}

} // namespace korvane
