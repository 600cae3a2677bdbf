// The time server's and gpsd's clients on Qt's pool threads against servers
// on 127.0.0.1 of the test's own: the answer, no answer within the bound, a
// cancelled wait and a name that does not resolve. The thread-sanitizer run
// takes these too (the clients' work crosses from the pool to the caller).

#include "bounded_wait.h"
#include "platform/gpsd_client.h"
#include "platform/sntp_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace korvane::test {
namespace {

using namespace std::chrono_literals;

// 2009-03-17 22:30:00 UTC in seconds since 1970 (calendar.timegm of Python's
// standard library) and since 1900, the time server's scale (+ 2208988800).
constexpr double kServerUnix = 1237329000;
constexpr uint32_t kServerNtpSeconds = 3446317800U;

// A socket on 127.0.0.1 with a port of the system's choosing, and a thread
// that serves it until the object goes; `serve` gets the socket and a flag
// that says when to stop.
class LocalServer {
public:
  LocalServer(int type, std::function<void(int, const std::atomic<bool> &)> serve) {
    fd_ = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&a), n) != 0 ||
        (type == SOCK_STREAM && ::listen(fd_, 4) != 0) || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) != 0)
      throw std::runtime_error("no loopback socket");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, serve] { serve(fd_, stop_); });
  }
  ~LocalServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  unsigned short port() const { return port_; }

private:
  int fd_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Whether `fd` becomes readable within 50 ms: the servers' loops look at
// their stop flag between such waits.
bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 50) > 0;
}

// A time server that answers each request with kServerNtpSeconds, received
// and sent at once, or never answers.
LocalServer timeServer(bool answers) {
  return LocalServer(SOCK_DGRAM, [answers](int fd, const std::atomic<bool> &stop) {
    while (!stop) {
      if (!readable(fd))
        continue;
      uint8_t in[48];
      sockaddr_in from{};
      socklen_t n = sizeof from;
      if (::recvfrom(fd, in, sizeof in, 0, reinterpret_cast<sockaddr *>(&from), &n) != 48 || !answers)
        continue;
      uint8_t out[48] = {};
      out[0] = (4 << 3) | 4;             // version 4, server
      out[1] = 1;                        // stratum 1
      std::memcpy(out + 24, in + 40, 8); // the request's transmit stamp echoed
      for (int i = 0; i < 4; ++i)
        out[32 + i] = out[40 + i] = static_cast<uint8_t>(kServerNtpSeconds >> (24 - 8 * i));
      ::sendto(fd, out, sizeof out, 0, reinterpret_cast<sockaddr *>(&from), n);
    }
  });
}

// gpsd as far as the client needs it: after the watch request, `lines`, and
// then the connection held open and silent until the stop.
LocalServer gpsd(std::string lines) {
  return LocalServer(SOCK_STREAM, [lines](int fd, const std::atomic<bool> &stop) {
    int client = -1;
    std::string request;
    while (!stop) {
      if (client < 0) {
        if (readable(fd))
          client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        continue;
      }
      if (request.find('\n') == std::string::npos) {
        char buffer[256];
        const ssize_t n = readable(client) ? ::recv(client, buffer, sizeof buffer, 0) : 0;
        request.append(buffer, static_cast<size_t>(n > 0 ? n : 0));
        if (request.find('\n') != std::string::npos)
          ::send(client, lines.data(), lines.size(), MSG_NOSIGNAL);
        continue;
      }
      std::this_thread::sleep_for(10ms);
    }
    if (client >= 0)
      ::close(client);
  });
}

template <typename T> T resultWithin(QFuture<T> future, std::chrono::seconds limit, const char *what) {
  if (!waitUntil([&] { return future.isFinished(); }, limit)) {
    ADD_FAILURE() << what << " gave no answer within " << limit.count() << " s";
    return T{};
  }
  return future.result();
}

TEST(TimeServerClient, TheAnswerComesFromThePoolThread) {
  const LocalServer server = timeServer(true);
  const SntpAnswer a = resultWithin(querySntpInBackground("127.0.0.1", server.port(), 5000), 10s, "the time server");
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_NEAR(a.serverUnixTime, kServerUnix, 1.0);
}

TEST(TimeServerClient, NoAnswerEndsWithinTheBound) {
  const LocalServer server = timeServer(false);
  const SntpAnswer a = resultWithin(querySntpInBackground("127.0.0.1", server.port(), 300), 10s, "the time server");
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.error, "no answer from the time server");
}

TEST(GpsdClient, TheFirstFixComesFromThePoolThread) {
  const LocalServer server = gpsd(R"({"class":"VERSION","release":"3.22"})"
                                  "\n"
                                  R"({"class":"DEVICES","devices":[{"path":"/dev/ttyUSB0"}]})"
                                  "\n"
                                  R"({"class":"TPV","mode":1})"
                                  "\n"
                                  R"({"class":"TPV","mode":3,"lat":51.477778,"lon":-0.001388,"altMSL":46.5})"
                                  "\n");
  const auto cancel = std::make_shared<std::atomic<bool>>(false);
  const GpsdAnswer a =
      resultWithin(waitForGpsFixInBackground("127.0.0.1", server.port(), 5000, cancel), 10s, "the gpsd wait");
  ASSERT_TRUE(a.fix) << a.error;
  EXPECT_DOUBLE_EQ(a.fix->latitudeNorth, 51.477778);
  EXPECT_DOUBLE_EQ(a.fix->longitudeEast, -0.001388);
  EXPECT_EQ(a.fix->mode, 3);
}

// Each wait that ends without a fix, with the reason the user is given.
TEST(GpsdClient, AWaitWithoutFixSaysWhy) {
  const LocalServer silent = gpsd("");
  const LocalServer noFix = gpsd(R"({"class":"TPV","mode":1})"
                                 "\n");
  struct Case {
    const char *name;
    std::string host;
    unsigned short port;
    std::string error;
  } cases[] = {
      {"silent", "127.0.0.1", silent.port(),
       "gpsd at 127.0.0.1:" + std::to_string(silent.port()) + " said nothing within 1 s"},
      {"no fix", "127.0.0.1", noFix.port(),
       "the GPS receiver has no fix within 1 s (it needs a clear view of the sky)"},
      // RFC 2606 keeps .invalid from ever resolving.
      {"unknown host", "no-such-host.invalid", kGpsdPort, "the host no-such-host.invalid of gpsd was not found"},
  };
  for (const Case &c : cases) {
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    const GpsdAnswer a = resultWithin(waitForGpsFixInBackground(c.host, c.port, 800, cancel), 10s, c.name);
    EXPECT_FALSE(a.fix) << c.name;
    EXPECT_FALSE(a.cancelled) << c.name;
    // A look-up that has not failed by the deadline says so after the name.
    EXPECT_EQ(a.error.substr(0, c.error.size()), c.error) << c.name;
  }
}

TEST(GpsdClient, SettingTheFlagCancelsTheWait) {
  const LocalServer server = gpsd("");
  const auto cancel = std::make_shared<std::atomic<bool>>(false);
  QFuture<GpsdAnswer> wait = waitForGpsFixInBackground("127.0.0.1", server.port(), 60000, cancel);
  std::this_thread::sleep_for(100ms); // connected and waiting for lines
  cancel->store(true);
  const GpsdAnswer a = resultWithin(wait, 10s, "the cancelled gpsd wait");
  EXPECT_TRUE(a.cancelled);
  EXPECT_FALSE(a.fix);
  EXPECT_EQ(a.error, "the wait for gpsd was cancelled");
}

} // namespace
} // namespace korvane::test
