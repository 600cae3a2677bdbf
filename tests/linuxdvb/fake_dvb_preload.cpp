// A FakeDvb for a whole program: preloaded into `korvane` (LD_PRELOAD), it
// takes over open, close and ioctl, so the LinuxDVB plug-in inside that
// process finds the fake adapter 0 at /dev/dvb/adapter0 through its ordinary
// system calls. Every other path and handle goes on to the C library.
//
// The frontend's readings come from KORVANE_FAKE_DVB: readings separated by
// ';', each "STATUS,SIGNAL,CNR" with the status bits (0x1f locked), signal
// strength in thousandths of a dBm and C/N in thousandths of a dB, '-' for a
// statistic the driver does not give. Each status read takes the next
// reading, round the list.
//
// KORVANE_FAKE_DVB_TS names a folder of transport streams, Filter_<PID>.dat:
// when a demux filter is set on a PID that has one, its bytes are written
// into the filter's pipe, as the demux would deliver that PID's packets.
//
// KORVANE_FAKE_DVB_OPEN makes the frontend fail to open as a real one does:
// "absent" (no adapter), "denied" (no permission) or "busy" (another program
// holds it read-write).

// The fortified C library makes open an inline function of its own, which
// would clash with the one defined here.
#undef _FORTIFY_SOURCE

#include "fake_dvb.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

using korvane::test::FakeDvb;
using korvane::test::FakeStat;

namespace {

struct Reading {
  uint32_t status = 0;
  FakeStat signal, cnr;
};

std::vector<Reading> gReadings;
size_t gNext = 0;

// Within a call of the fake, the fake's own closes go to the C library.
thread_local bool tInFake = false;
struct InFake {
  InFake() { tInFake = true; }
  ~InFake() { tInFake = false; }
};

FakeStat statistic(const std::string &field) {
  if (field.empty() || field == "-")
    return {};
  return {FE_SCALE_DECIBEL, std::strtoll(field.c_str(), nullptr, 10)};
}

std::vector<Reading> parseReadings(const char *text) {
  std::vector<Reading> readings;
  std::string_view rest = text != nullptr ? text : "";
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    std::string item(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
      const size_t comma = item.find(',', from);
      fields.push_back(item.substr(from, comma - from));
      if (comma == std::string::npos)
        break;
      from = comma + 1;
    }
    fields.resize(3);
    readings.push_back({static_cast<uint32_t>(std::strtoul(fields[0].c_str(), nullptr, 0)), statistic(fields[1]),
                        statistic(fields[2])});
  }
  return readings;
}

// Made at the first open of a path under /dev/dvb, and never destroyed: the
// program may close handles while it exits.
std::atomic<FakeDvb *> gInstance{nullptr};

// The failure KORVANE_FAKE_DVB_OPEN asks for.
void failOpens(FakeDvb &dvb, std::string_view how) {
  if (how == "absent")
    dvb.present = false;
  else if (how == "denied")
    dvb.frontendOpenError = EACCES;
  else if (how == "busy")
    dvb.open("/dev/dvb/adapter0/frontend0", O_RDWR | O_NONBLOCK); // held for the process's life
}

FakeDvb &fake() {
  static FakeDvb *instance = [] {
    gReadings = parseReadings(std::getenv("KORVANE_FAKE_DVB"));
    auto *dvb = new FakeDvb;
    if (const char *how = std::getenv("KORVANE_FAKE_DVB_OPEN"))
      failOpens(*dvb, how);
    return dvb;
  }();
  gInstance = instance;
  return *instance;
}

// The fake when `fd` is one of its handles.
FakeDvb *owner(int fd) {
  FakeDvb *dvb = tInFake ? nullptr : gInstance.load();
  return dvb != nullptr && dvb->owns(fd) ? dvb : nullptr;
}

void nextReading(FakeDvb &dvb) {
  if (gReadings.empty())
    return;
  const Reading &r = gReadings[gNext++ % gReadings.size()];
  std::lock_guard<std::mutex> lock(dvb.mutex);
  dvb.status = r.status;
  dvb.signal = r.signal;
  dvb.cnr = r.cnr;
}

// The stream a demux filter on `pid` receives, from KORVANE_FAKE_DVB_TS.
void feedStream(FakeDvb &dvb, uint16_t pid) {
  const char *folder = std::getenv("KORVANE_FAKE_DVB_TS");
  if (folder == nullptr)
    return;
  std::ifstream in(std::string(folder) + "/Filter_" + std::to_string(pid) + ".dat", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (!bytes.empty())
    dvb.feed(pid, bytes);
}

bool isFakePath(const char *path) { return path != nullptr && std::string_view(path).starts_with("/dev/dvb/"); }

template <typename F> F next(const char *name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

using OpenFn = int (*)(const char *, int, ...);

int openWith(const char *realName, const char *path, int flags, mode_t mode) {
  if (!tInFake && isFakePath(path)) {
    InFake guard;
    return fake().open(path, flags);
  }
  static const OpenFn realOpen = next<OpenFn>(realName);
  return realOpen(path, flags, mode);
}

mode_t modeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openWith("open", path, flags, mode);
}

int open64(const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  return openWith("open64", path, flags, mode);
}

// What a fortified caller calls instead of open.
int __open_2(const char *path, int flags) { return openWith("open", path, flags, 0); }
int __open64_2(const char *path, int flags) { return openWith("open64", path, flags, 0); }

int close(int fd) {
  if (FakeDvb *dvb = owner(fd)) {
    InFake guard;
    return dvb->close(fd);
  }
  static const auto realClose = next<int (*)(int)>("close");
  return realClose(fd);
}

int ioctl(int fd, unsigned long request, ...) __THROW {
  va_list args;
  va_start(args, request);
  void *arg = va_arg(args, void *);
  va_end(args);
  if (FakeDvb *dvb = owner(fd)) {
    InFake guard;
    if (request == FE_READ_STATUS)
      nextReading(*dvb);
    const int result = dvb->ioctl(fd, request, arg);
    if (request == DMX_SET_PES_FILTER && result == 0)
      feedStream(*dvb, static_cast<const dmx_pes_filter_params *>(arg)->pid);
    return result;
  }
  static const auto realIoctl = next<int (*)(int, unsigned long, ...)>("ioctl");
  return realIoctl(fd, request, arg);
}

} // extern "C"
