// korvane site --gpsd against a real gpsd, run by gpsfake (Debian's gpsd and
// gpsd-clients) on NMEA logs written here: a 3D fix at a known place, a 2D
// fix, a receiver without a fix, and no gpsd at all.

#include "korvane_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::test {
namespace {

// One NMEA sentence: '$', the body, '*', the XOR of the body's bytes in two
// hex digits, CR LF.
std::string sentence(const std::string &body) {
  unsigned char sum = 0;
  for (char c : body)
    sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// A receiver's log: every second an RMC, a GGA and a GSA report. `latitude`
// and `longitude` as NMEA writes them ("5128.6667,N"); an empty altitude for a
// 2D fix; `fixed` false for a receiver that sees too few satellites.
std::string nmeaLog(const std::string &latitude, const std::string &longitude, const std::string &altitude,
                    bool fixed) {
  std::string log;
  for (int second = 0; second < 30; ++second) {
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d.00", second);
    const std::string t = time;
    if (!fixed) {
      log += sentence("GPRMC," + t + ",V,,,,,,,131226,,,N");
      log += sentence("GPGGA," + t + ",,,,,0,00,99.9,,,,,,");
      log += sentence("GPGSA,A,1,,,,,,,,,,,,,99.9,99.9,99.9");
      continue;
    }
    log += sentence("GPRMC," + t + ",A," + latitude + "," + longitude + ",0.0,0.0,131226,,,A");
    log += sentence("GPGGA," + t + "," + latitude + "," + longitude + ",1,08,1.0," +
                    (altitude.empty() ? std::string(",,,,") : altitude + ",M,45.0,M,,"));
    log += sentence(altitude.empty() ? "GPGSA,A,2,01,02,03,,,,,,,,,,3.0,2.0,2.2"
                                     : "GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,2.0,1.0,1.7");
  }
  return log;
}

// A TCP port on 127.0.0.1 that nothing listens on just now.
unsigned short freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

bool accepts(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// gpsfake feeding `log` over and over to a gpsd of its own on `port`, in a
// process group of its own that the destructor ends.
class FakeGps {
public:
  FakeGps(const TempFolder &folder, const std::string &log) : port_(freePort()) {
    const std::string file = (folder.path() / "receiver.nmea").string();
    writeFile(file, log);
    const std::string port = std::to_string(port_);
    const char *argv[] = {"gpsfake", "-n", "-q", "-c", "0.1", "-P", port.c_str(), file.c_str(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    if (posix_spawnp(&pid_, "gpsfake", &files, &attributes, const_cast<char **>(argv), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // gpsd listens once gpsfake has started it.
    for (int i = 0; i < 200 && pid_ > 0 && !accepts(port_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~FakeGps() {
    if (pid_ > 0) {
      ::kill(-pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return pid_ > 0 && accepts(port_); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
  unsigned short port_;
  pid_t pid_ = -1;
};

bool haveGpsfake() { return std::system("command -v gpsfake >/dev/null 2>&1") == 0; }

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
    const KorvaneRun run = runKorvane(copy, {"site", "--gpsd", gps.address(), "--seconds", "10"});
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

} // namespace
} // namespace korvane::test
