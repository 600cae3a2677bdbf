// korvane site --gpsd against a real gpsd, run by gpsfake (Debian's gpsd and
// gpsd-clients) on NMEA logs written here: a 3D fix at a known place, a 2D
// fix, a receiver without a fix, and no gpsd at all; and against a server of
// the test's own on 127.0.0.1 that sends what no gpsd sends: positions off
// the globe, and lines of other protocols.

#include "fake_gps.h"
#include "korvane_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <poll.h>
#include <stdexcept>

namespace korvane::test {
namespace {

// A server on 127.0.0.1 in gpsd's place: it takes one connection, reads the
// watch request, sends `lines` and closes the connection.
class ScriptedGpsd {
public:
  explicit ScriptedGpsd(std::string lines) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) != 0)
      throw std::runtime_error("no loopback socket");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, lines] { serve(lines); });
  }
  ~ScriptedGpsd() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
  // Whether `fd` becomes readable within 50 ms; the stop flag is looked at
  // between such waits.
  static bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 50) > 0;
  }
  void serve(const std::string &lines) {
    while (!stop_ && !readable(fd_)) {
    }
    if (stop_)
      return;
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    std::string request;
    while (!stop_ && request.find('\n') == std::string::npos) {
      char buffer[256];
      const ssize_t n = readable(client) ? ::recv(client, buffer, sizeof buffer, 0) : -1;
      if (n == 0)
        break;
      request.append(buffer, static_cast<size_t>(n > 0 ? n : 0));
    }
    ::send(client, lines.data(), lines.size(), MSG_NOSIGNAL);
    ::close(client);
  }

  int fd_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One line of the output, "name: value", by its name.
std::string field(const std::string &out, const std::string &name) {
  const std::string key = name + ": ";
  const size_t at = out.find(key);
  if (at == std::string::npos)
    return "<none>";
  const size_t end = out.find('\n', at);
  return out.substr(at + key.size(), end - at - key.size());
}

TEST(GpsdSite, PrintsTheFixOfTheReceiver) {
  if (!haveGpsfake())
    GTEST_SKIP() << "gpsfake is not installed (Debian package gpsd-clients, with gpsd)";
  struct Case {
    const char *what;
    std::string log;
    const char *latitude, *longitude, *altitude, *fix;
  };
  // The degrees worked by hand from the NMEA fields: 51 deg 28.6667 min =
  // 51 + 28.6667 / 60 = 51.477778; 0 deg 0.0833 min W = -0.001388 (-0.0013883,
  // rounded to six places); 33 deg 52.1 min S = -33.868333; 151 deg 12.6 min E
  // = 151.21.
  const Case cases[] = {
      {"3D fix at the Greenwich meridian", nmeaLog("5128.6667,N", "00000.0833,W", "46.5", true), "51.477778",
       "-0.001388", "46.5", "3d"},
      {"2D fix south and east", nmeaLog("3352.1000,S", "15112.6000,E", "", true), "-33.868333", "151.210000", "", "2d"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramCopy copy;
    const FakeGps gps(copy, c.log);
    ASSERT_TRUE(gps.running());
    // gpsd attaches the replayed receiver in its own time, slowly on a
    // loaded machine; the wait ends with the first fix.
    const KorvaneRun run = runKorvane(copy, {"site", "--gpsd", gps.address(), "--seconds", "40"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(field(run.out, "latitude"), c.latitude);
    EXPECT_EQ(field(run.out, "longitude"), c.longitude);
    EXPECT_EQ(field(run.out, "altitude_m"), c.altitude);
    EXPECT_EQ(field(run.out, "fix"), c.fix);
  }
}

TEST(GpsdSite, WithoutAFixOrAGpsdExitsWithTheReason) {
  const ProgramCopy copy;
  // Nothing listens: refused at once, long before the wait is over.
  const KorvaneRun none = runKorvane(copy, {"site", "--gpsd", "127.0.0.1:" + std::to_string(freePort())});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("is gpsd running?"), std::string::npos) << none.err;
  EXPECT_EQ(none.out, "");

  if (!haveGpsfake())
    GTEST_SKIP() << "gpsfake is not installed (Debian package gpsd-clients, with gpsd)";
  const FakeGps gps(copy, nmeaLog("", "", "", false));
  ASSERT_TRUE(gps.running());
  const KorvaneRun noFix = runKorvane(copy, {"site", "--gpsd", gps.address(), "--seconds", "2"});
  EXPECT_EQ(noFix.status, 1);
  EXPECT_NE(noFix.err.find("has no fix within 2 s"), std::string::npos) << noFix.err;
  EXPECT_EQ(noFix.out, "");
}

// Lines as a server sends them, each ended by a line feed.
std::string linesOf(std::initializer_list<std::string> lines) {
  std::string all;
  for (const std::string &line : lines)
    all += line + "\n";
  return all;
}

// A fix off the globe is no fix, and says so with the numbers the receiver
// sent; a line of another protocol in gpsd's place says so with its start. A
// good fix after a bad one is taken; a line gpsd's reports do not explain,
// after gpsd has spoken, leaves the reason as it was.
TEST(GpsdSite, ImpossibleFixesAndOtherProtocolsSayWhatCame) {
  // What gpsd says first, before any report of a receiver.
  const std::string version = R"({"class":"VERSION","release":"3.22","proto_major":3,"proto_minor":14})";
  const std::string devices = R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyUSB0"}]})";
  const std::string impossible = "the GPS receiver sent an impossible position ";
  const std::string closed = " and no other fix before it closed the connection";
  const struct {
    const char *name;
    std::string lines;
    int status;
    std::string said; // the message after "korvane: no site from GPS: ", or the latitude printed
  } cases[] = {
      {"latitude 91", linesOf({version, devices, R"({"class":"TPV","mode":3,"lat":91,"lon":13.4,"altMSL":34.2})"}), 1,
       impossible + "(91, 13.4)" + closed},
      {"longitude 181, 2D", linesOf({version, devices, R"({"class":"TPV","mode":2,"lat":52.5,"lon":181})"}), 1,
       impossible + "(52.5, 181)" + closed},
      {"both, south and west", linesOf({version, devices, R"({"class":"TPV","mode":3,"lat":-91,"lon":-181})"}), 1,
       impossible + "(-91, -181)" + closed},
      {"1e300", linesOf({version, devices, R"({"class":"TPV","mode":3,"lat":1e300,"lon":13.4})"}), 1,
       impossible + "(1e+300, 13.4)" + closed},
      {"beyond any number", linesOf({version, devices, R"({"class":"TPV","mode":3,"lat":52.5,"lon":-1e999})"}), 1,
       impossible + "(52.5, -inf)" + closed},
      {"the last of several",
       linesOf({version, devices, R"({"class":"TPV","mode":3,"lat":91,"lon":0})",
                R"({"class":"TPV","mode":3,"lat":90.5,"lon":0})"}),
       1, impossible + "(90.5, 0)" + closed},
      {"a good fix after a bad one",
       linesOf({version, devices, R"({"class":"TPV","mode":3,"lat":91,"lon":181})",
                R"({"class":"TPV","mode":3,"lat":52.52,"lon":13.405,"altMSL":34.2})"}),
       0, "52.520000"},
      {"no fix after a line not read", linesOf({version, devices, "garbage", R"({"class":"TPV","mode":1})"}), 1,
       "the GPS receiver has no fix before it closed the connection (it needs a clear view of the sky)"},
      {"a web server", linesOf({"HTTP/1.1 400 Bad Request\r", "Content-Length: 0\r", "\r"}), 1,
       "answered with \"HTTP/1.1 400 Bad Request\", which is not gpsd's protocol"},
      {"a secure shell", linesOf({"SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r"}), 1,
       "answered with \"SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\", which is not gpsd's protocol"},
      {"JSON of something else", linesOf({R"({"jsonrpc":"2.0","id":1,"result":null})"}), 1,
       R"(answered with "{"jsonrpc":"2.0","id":1,"result":null}", which is not gpsd's protocol)"},
      {"bytes with no line end",
       std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + std::string(100, 'x'), 1,
       "answered with \"" + std::string(11, '?') + std::string(29, 'x') + "...\", which is not gpsd's protocol"},
      {"nothing", "", 1, "said nothing before it closed the connection"},
  };
  const ProgramCopy copy;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptedGpsd gpsd(c.lines);
    const KorvaneRun run = runKorvane(copy, {"site", "--gpsd", gpsd.address(), "--seconds", "10"});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_EQ(field(run.out, "latitude"), c.said);
      continue;
    }
    // Messages about what answered name where; those about the receiver do not.
    const std::string where = c.said.starts_with("the GPS receiver") ? "" : "gpsd at " + gpsd.address() + " ";
    EXPECT_EQ(run.err, "korvane: no site from GPS: " + where + c.said + "\n");
    EXPECT_EQ(run.out, "");
  }
}

} // namespace
} // namespace korvane::test
