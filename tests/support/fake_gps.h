#pragma once
// A GPS receiver behind a real gpsd: gpsfake (Debian's gpsd and gpsd-clients)
// feeding an NMEA log written here, for the tests of the site from GPS.

#include "bounded_wait.h"
#include "program_copy.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace korvane::test {

// One NMEA sentence: '$', the body, '*', the XOR of the body's bytes in two
// hex digits, CR LF.
inline std::string sentence(const std::string &body) {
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
inline std::string nmeaLog(const std::string &latitude, const std::string &longitude, const std::string &altitude,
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
    // The fix and its kind first, so that gpsd's first report of a second
    // already has them.
    log += sentence("GPGGA," + t + "," + latitude + "," + longitude + ",1,08,1.0," +
                    (altitude.empty() ? std::string(",,,,") : altitude + ",M,45.0,M,,"));
    log += sentence(altitude.empty() ? "GPGSA,A,2,01,02,03,,,,,,,,,,3.0,2.0,2.2"
                                     : "GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,2.0,1.0,1.7");
    log += sentence("GPRMC," + t + ",A," + latitude + "," + longitude + ",0.0,0.0,131226,,,A");
  }
  return log;
}

// A TCP port on 127.0.0.1 that nothing listens on just now.
inline unsigned short freePort() {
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

inline bool accepts(unsigned short port) {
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
      if (!finishChild(pid_, -1, std::chrono::seconds(10)).hang.empty())
        ::kill(-pid_, SIGKILL);
    }
  }
  bool running() const { return pid_ > 0 && accepts(port_); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  unsigned short port() const { return port_; }

private:
  unsigned short port_;
  pid_t pid_ = -1;
};

inline bool haveGpsfake() { return std::system("command -v gpsfake >/dev/null 2>&1") == 0; }

} // namespace korvane::test
