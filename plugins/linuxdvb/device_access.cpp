// The system's own calls behind the device access table.

#include "device_access_table.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace korvane::linuxdvb {

namespace {

int systemOpen(const char *path, int flags) { return ::open(path, flags); }
int systemClose(int fd) { return ::close(fd); }
// Retries while a signal interrupts the call, so Ioctl never returns EINTR; the other calls pass
// that error through.
int systemIoctl(int fd, unsigned long request, void *arg) {
  int r;
  do
    r = ::ioctl(fd, request, arg);
  while (r < 0 && errno == EINTR);
  return r;
}
ssize_t systemRead(int fd, void *buffer, size_t count) { return ::read(fd, buffer, count); }
int systemPoll(struct pollfd *fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); }

// Counts the entries adapter<digits> of /dev/dvb.
int systemCountAdapters() {
  DIR *dir = ::opendir("/dev/dvb");
  // A missing or unreadable /dev/dvb counts as no adapters.
  if (dir == nullptr)
    return 0;
  int count = 0;
  while (const dirent *entry = ::readdir(dir)) {
    const char *name = entry->d_name;
    // At least one character must follow "adapter", and below all must be digits: "adapter12"
    // counts, "adapter" and "adapter0x" do not.
    if (std::strncmp(name, "adapter", 7) != 0 || name[7] == '\0')
      continue;
    bool digits = true;
    for (const char *c = name + 7; *c != '\0'; ++c)
      digits = digits && *c >= '0' && *c <= '9';
    count += digits ? 1 : 0;
  }
  ::closedir(dir);
  return count;
}

void systemSleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int64_t systemNowMs() {
  using namespace std::chrono;
  // The steady clock does not jump when the wall clock is set, so only differences between
  // readings mean anything.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Initialisers follow the struct's member order, from Open to NowMs.
constexpr TLinuxDVBDeviceAccess kSystemAccess = {systemOpen, systemClose,         systemIoctl,   systemRead,
                                                 systemPoll, systemCountAdapters, systemSleepMs, systemNowMs};

TLinuxDVBDeviceAccess gAccess = kSystemAccess;

} // namespace

const TLinuxDVBDeviceAccess &dev() { return gAccess; }

// The table is copied, so the caller's struct need not outlive the call; null restores the
// system's calls.
void setDeviceAccess(const TLinuxDVBDeviceAccess *access) { gAccess = access != nullptr ? *access : kSystemAccess; }

} // namespace korvane::linuxdvb
