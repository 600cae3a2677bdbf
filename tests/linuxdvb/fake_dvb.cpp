/*
 * Stands in for a Linux DVB adapter. The device-access table of plain functions sends each open,
 * close and ioctl to the most recently constructed FakeDvb through a global pointer. Opening
 * frontend0 yields eventfds: one read-write handle at a time, plus any number of read-only ones
 * that refuse writes. Each demux0 open makes a non-blocking pipe whose read end is the handle, and
 * tests push stream bytes into it with feed or feedEvery. Ioctls answer from the object's settable
 * fields and log set-property, DiSEqC and unknown requests as text events, which takeEvents hands
 * over.
 */
#include "fake_dvb.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace korvane::test {

namespace {

// Set by the constructor and cleared by the destructor; the access functions dereference it
// unchecked, so they may only run while a FakeDvb is alive.
FakeDvb *gFake = nullptr;

int fakeOpen(const char *path, int flags) { return gFake->open(path, flags); }
int fakeClose(int fd) { return gFake->close(fd); }
int fakeIoctl(int fd, unsigned long request, void *arg) { return gFake->ioctl(fd, request, arg); }
// Reads and polls go straight to the real pipe or eventfd without taking the mutex, so a reader
// can drain a pipe while feed holds the lock and waits for room.
ssize_t fakeRead(int fd, void *buffer, size_t count) { return ::read(fd, buffer, count); }
int fakePoll(struct pollfd *fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); }
int fakeCountAdapters() { return gFake->adapterCount; }
// Sleeping never waits: it only logs, so fakeSleepMs(200) adds "sleep 200" to the events. The
// clock reads nowMs and does not move unless that field is changed.
void fakeSleepMs(int ms) {
  std::lock_guard<std::mutex> lock(gFake->mutex);
  gFake->events.push_back("sleep " + std::to_string(ms));
}
int64_t fakeNowMs() {
  std::lock_guard<std::mutex> lock(gFake->mutex);
  return gFake->nowMs;
}

const TLinuxDVBDeviceAccess kFakeAccess = {fakeOpen, fakeClose,         fakeIoctl,   fakeRead,
                                           fakePoll, fakeCountAdapters, fakeSleepMs, fakeNowMs};

// Short names for the event log; a command not listed appears as "CMD" plus its number, e.g.
// "CMD99".
std::string propertyName(uint32_t cmd) {
  switch (cmd) {
  case DTV_CLEAR:
    return "CLEAR";
  case DTV_DELIVERY_SYSTEM:
    return "DELSYS";
  case DTV_FREQUENCY:
    return "FREQ";
  case DTV_SYMBOL_RATE:
    return "SR";
  case DTV_INNER_FEC:
    return "FEC";
  case DTV_MODULATION:
    return "MOD";
  case DTV_INVERSION:
    return "INV";
  case DTV_ROLLOFF:
    return "ROLLOFF";
  case DTV_PILOT:
    return "PILOT";
  case DTV_VOLTAGE:
    return "VOLTAGE";
  case DTV_TONE:
    return "TONE";
  case DTV_TUNE:
    return "TUNE";
  default:
    return "CMD" + std::to_string(cmd);
  }
}

// Values as a reader of the tests names them.
std::string propertyValue(uint32_t cmd, uint32_t value) {
  // CLEAR and TUNE carry no value. A known command with an unlisted value shows "=?", and commands
  // not listed print the raw number, so a frequency of 11727000 reads "FREQ=11727000".
  switch (cmd) {
  case DTV_CLEAR:
  case DTV_TUNE:
    return "";
  case DTV_DELIVERY_SYSTEM:
    return value == SYS_DVBS ? "=DVBS" : value == SYS_DVBS2 ? "=DVBS2" : "=?";
  case DTV_INNER_FEC:
    return value == FEC_AUTO ? "=AUTO" : "=?";
  case DTV_MODULATION:
    return value == QPSK ? "=QPSK" : value == PSK_8 ? "=8PSK" : "=?";
  case DTV_INVERSION:
    return value == INVERSION_AUTO ? "=AUTO" : "=?";
  case DTV_ROLLOFF:
    return value == ROLLOFF_35 ? "=35" : value == ROLLOFF_AUTO ? "=AUTO" : "=?";
  case DTV_PILOT:
    return value == PILOT_AUTO ? "=AUTO" : "=?";
  case DTV_VOLTAGE:
    return value == SEC_VOLTAGE_13    ? "=13V"
           : value == SEC_VOLTAGE_18  ? "=18V"
           : value == SEC_VOLTAGE_OFF ? "=off"
                                      : "=?";
  case DTV_TONE:
    return value == SEC_TONE_ON ? "=on" : value == SEC_TONE_OFF ? "=off" : "=?";
  default:
    return "=" + std::to_string(value);
  }
}

// Lowercase two-digit hex joined by single spaces, so bytes e0 10 38 give "e0 10 38"; a count of
// zero gives an empty string.
std::string hexBytes(const uint8_t *bytes, size_t count) {
  std::string text;
  char byte[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", bytes[i]);
    text += (i ? " " : "") + std::string(byte);
  }
  return text;
}

// Fills one statistic only; decibel readings go into the signed field and every other scale into
// the unsigned one.
void fillStat(dtv_property &property, const FakeStat &stat) {
  property.u.st.len = 1;
  property.u.st.stat[0].scale = stat.scale;
  if (stat.scale == FE_SCALE_DECIBEL)
    property.u.st.stat[0].svalue = stat.value;
  else
    property.u.st.stat[0].uvalue = static_cast<uint64_t>(stat.value);
}

// Writes into a pipe that the reader drains, waiting while it is full.
bool writeAll(int fd, const std::string &bytes) {
  // Resumes after a partial write. When the pipe is full (EAGAIN), it waits up to 5 s for room,
  // then gives false on any other error or on that timeout. It runs with the mutex held, which
  // works only because fakeRead takes no lock.
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    pollfd room{fd, POLLOUT, 0};
    if (n < 0 && errno != EAGAIN)
      return false;
    if (::poll(&room, 1, 5000) <= 0)
      return false;
  }
  return true;
}

} // namespace

FakeDvb::FakeDvb() { gFake = this; }

// Closes both ends of every pipe and every eventfd still open, so handles the code under test
// leaked do not outlive the fake.
FakeDvb::~FakeDvb() {
  for (auto &[fd, demux] : demuxes) {
    ::close(demux.readFd);
    ::close(demux.writeFd);
  }
  if (frontendFd_ >= 0)
    ::close(frontendFd_);
  for (int fd : readOnlyFrontends_)
    ::close(fd);
  gFake = nullptr;
}

const TLinuxDVBDeviceAccess &FakeDvb::access() const { return kFakeAccess; }

// Counts demuxes, read-only frontends and the read-write frontend if open; zero means the code
// under test closed everything.
size_t FakeDvb::openHandles() {
  std::lock_guard<std::mutex> lock(mutex);
  return demuxes.size() + readOnlyFrontends_.size() + (frontendFd_ >= 0 ? 1 : 0);
}

bool FakeDvb::owns(int fd) {
  std::lock_guard<std::mutex> lock(mutex);
  return fd >= 0 && (fd == frontendFd_ || readOnlyFrontends_.count(fd) || demuxes.count(fd));
}

// The swap leaves the log empty, so each call returns only the events since the previous call.
std::vector<std::string> FakeDvb::takeEvents() {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::string> taken;
  taken.swap(events);
  return taken;
}

// Only the first demux, in fd order, whose filter is on `pid` gets the bytes, stopped or not;
// false when no filter matches or the write fails.
bool FakeDvb::feed(uint16_t pid, const std::string &bytes) {
  std::lock_guard<std::mutex> lock(mutex);
  for (auto &[fd, demux] : demuxes)
    if (demux.filterSet && demux.filter.pid == pid)
      return writeAll(demux.writeFd, bytes);
  return false;
}

// Counts the running, filtered demuxes that took the whole buffer in one write; a demux whose pipe
// is too full is skipped, not waited for.
size_t FakeDvb::feedEvery(const std::string &bytes) {
  std::lock_guard<std::mutex> lock(mutex);
  size_t written = 0;
  for (auto &[fd, demux] : demuxes) {
    if (!demux.filterSet || demux.stopped)
      continue;
    // Non-blocking and all at once or not at all: a pipe holds at least 4096
    // bytes atomically.
    if (::write(demux.writeFd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
      ++written;
  }
  return written;
}

std::vector<std::string> FakeDvb::filtersSet() {
  std::lock_guard<std::mutex> lock(mutex);
  return filtersSet_;
}

// Every path is recorded, even refused ones. A write-only open or one without O_NONBLOCK fails
// with ENOENT, as if no device were there. With adapterIndex 1, only "/dev/dvb/adapter1/frontend0"
// and "/dev/dvb/adapter1/demux0" exist.
int FakeDvb::open(const char *path, int flags) {
  std::lock_guard<std::mutex> lock(mutex);
  opened.push_back(path);
  const std::string prefix = "/dev/dvb/adapter" + std::to_string(adapterIndex) + "/";
  const int mode = flags & O_ACCMODE;
  if (!present || (mode != O_RDWR && mode != O_RDONLY) || !(flags & O_NONBLOCK)) {
    errno = ENOENT;
    return -1;
  }
  // Checked before the access mode, so a set frontendOpenError also fails read-only opens.
  if (path == prefix + "frontend0" && frontendOpenError != 0) {
    errno = frontendOpenError;
    return -1;
  }
  if (path == prefix + "frontend0" && mode == O_RDONLY) {
    const int fd = ::eventfd(0, EFD_CLOEXEC);
    readOnlyFrontends_.insert(fd);
    return fd;
  }
  if (path == prefix + "frontend0") {
    if (frontendFd_ >= 0) {
      errno = EBUSY;
      return -1;
    }
    frontendFd_ = ::eventfd(0, EFD_CLOEXEC);
    return frontendFd_;
  }
  // A read-only demux open falls through to ENOENT. The write end stays with the fake for feeding.
  if (path == prefix + "demux0" && mode == O_RDWR) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
      return -1;
    demuxes[ends[0]] = FakeDemux{ends[0], ends[1]};
    return ends[0];
  }
  errno = ENOENT;
  return -1;
}

// A demux's write end is closed along with its read end. An fd the fake did not open gives EBADF
// and is left open.
int FakeDvb::close(int fd) {
  std::lock_guard<std::mutex> lock(mutex);
  if (fd >= 0 && fd == frontendFd_) {
    frontendFd_ = -1;
    return ::close(fd);
  }
  if (readOnlyFrontends_.erase(fd))
    return ::close(fd);
  auto it = demuxes.find(fd);
  if (it == demuxes.end()) {
    errno = EBADF;
    return -1;
  }
  ::close(it->second.writeFd);
  demuxes.erase(it);
  return ::close(fd);
}

int FakeDvb::ioctl(int fd, unsigned long request, void *arg) {
  std::lock_guard<std::mutex> lock(mutex);
  if (fd >= 0 && fd == frontendFd_)
    return frontendIoctl(request, arg);
  // Read-only handles refuse setting properties and sending DiSEqC with EPERM and log the refusal;
  // any other request is answered as on the read-write handle.
  if (readOnlyFrontends_.count(fd)) {
    if (request == FE_SET_PROPERTY || request == FE_DISEQC_SEND_MASTER_CMD) {
      events.push_back("refused on a read-only handle");
      errno = EPERM;
      return -1;
    }
    return frontendIoctl(request, arg);
  }
  auto it = demuxes.find(fd);
  if (it != demuxes.end())
    return demuxIoctl(it->second, request, arg);
  errno = EBADF;
  return -1;
}

std::string FakeDvb::describe(const dtv_properties &list) {
  std::string text = "props";
  for (uint32_t i = 0; i < list.num; ++i)
    text += " " + propertyName(list.props[i].cmd) + propertyValue(list.props[i].cmd, list.props[i].u.data);
  return text;
}

int FakeDvb::frontendIoctl(unsigned long request, void *arg) {
  if (request == FE_GET_INFO) {
    auto *info = static_cast<dvb_frontend_info *>(arg);
    *info = dvb_frontend_info{};
    // Copies at most one byte less than the field, so the zeroed last byte keeps the name
    // terminated when it is too long.
    std::strncpy(info->name, name.c_str(), sizeof info->name - 1);
    info->type = type;
    info->frequency_min = 950000;
    info->frequency_max = 2150000;
    info->symbol_rate_min = 1000000;
    info->symbol_rate_max = 45000000;
    info->caps = static_cast<fe_caps>(caps);
    return 0;
  }
  // One failing delivery-system or statistics entry fails the whole call, though entries before it
  // are already filled; other commands are left untouched.
  if (request == FE_GET_PROPERTY) {
    auto *list = static_cast<dtv_properties *>(arg);
    for (uint32_t i = 0; i < list->num; ++i) {
      dtv_property &p = list->props[i];
      if (p.cmd == DTV_ENUM_DELSYS) {
        if (!enumDelsys) {
          errno = EINVAL;
          return -1;
        }
        p.u.buffer.len = static_cast<uint32_t>(delsys.size());
        std::memcpy(p.u.buffer.data, delsys.data(), delsys.size());
      } else if (p.cmd == DTV_STAT_SIGNAL_STRENGTH || p.cmd == DTV_STAT_CNR) {
        if (statsFail) {
          errno = EINVAL;
          return -1;
        }
        fillStat(p, p.cmd == DTV_STAT_CNR ? cnr : signal);
      }
    }
    return 0;
  }
  if (request == FE_SET_PROPERTY) {
    const auto *list = static_cast<const dtv_properties *>(arg);
    // Logged before the refusal checks, so a refused list still appears in the events; the first
    // refused entry stops the scan.
    events.push_back(describe(*list));
    for (uint32_t i = 0; i < list->num; ++i) {
      const uint32_t cmd = list->props[i].cmd, value = list->props[i].u.data;
      if (cmd == DTV_DELIVERY_SYSTEM && refusedSystems.count(value)) {
        errno = EINVAL;
        return -1;
      }
      if (cmd == DTV_TUNE && refuseTunes) {
        errno = EINVAL;
        return -1;
      }
    }
    return 0;
  }
  if (request == FE_DISEQC_SEND_MASTER_CMD) {
    const auto *command = static_cast<const dvb_diseqc_master_cmd *>(arg);
    events.push_back("diseqc " + hexBytes(command->msg, command->msg_len));
    return 0;
  }
  if (request == FE_READ_STATUS) {
    *static_cast<fe_status_t *>(arg) = static_cast<fe_status_t>(status);
    return 0;
  }
  if (request == FE_READ_SIGNAL_STRENGTH || request == FE_READ_SNR) {
    // A negative oldSnr or oldStrength makes the older read calls unsupported (EOPNOTSUPP).
    const int value = request == FE_READ_SNR ? oldSnr : oldStrength;
    if (value < 0) {
      errno = EOPNOTSUPP;
      return -1;
    }
    *static_cast<uint16_t *>(arg) = static_cast<uint16_t>(value);
    return 0;
  }
  // Unknown requests are logged by number and refused with ENOTTY.
  events.push_back("ioctl " + std::to_string(request));
  errno = ENOTTY;
  return -1;
}

// Buffer-size requests are accepted and ignored. DMX_STOP only sets the flag that feedEvery
// checks, so feed still writes to a stopped demux.
int FakeDvb::demuxIoctl(FakeDemux &demux, unsigned long request, void *arg) {
  if (request == DMX_SET_BUFFER_SIZE)
    return 0;
  if (request == DMX_STOP) {
    demux.stopped = true;
    return 0;
  }
  if (request == DMX_SET_PES_FILTER) {
    const auto *filter = static_cast<const dmx_pes_filter_params *>(arg);
    // Recorded before the refusal check, so a refused filter still shows in filtersSet_; filterSet
    // becomes true only on success.
    filtersSet_.push_back(
        "pid=" + std::to_string(filter->pid) + " in=" + (filter->input == DMX_IN_FRONTEND ? "fe" : "?") + " out=" +
        (filter->output == DMX_OUT_TAP           ? "tap"
         : filter->output == DMX_OUT_TSDEMUX_TAP ? "tsdemux"
                                                 : "?") +
        " pes=" + (filter->pes_type == DMX_PES_OTHER ? "other" : "?") + " flags=" + std::to_string(filter->flags));
    if (refuseDemuxFilter) {
      errno = EINVAL;
      return -1;
    }
    demux.filter = *filter;
    demux.filterSet = true;
    return 0;
  }
  errno = ENOTTY;
  return -1;
}

} // namespace korvane::test
