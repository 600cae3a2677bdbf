#pragma once
// A fake /dev/dvb for the LinuxDVB plug-in: one adapter's frontend and demux
// behind the plug-in's device access table. The frontend answers from the
// settings below and records what it is asked; every demux handle is the read
// end of a pipe, so a test feeds a filter by writing into its pipe and the
// plug-in's reader thread sees real data arrive. Like the kernel, the frontend
// opens read-write once at a time and read-only any number of times, and a
// read-only handle answers only the reading calls.

#include "device_access.h"

#include <linux/dvb/dmx.h>
#include <linux/dvb/frontend.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace korvane::test {

struct FakeStat {
  uint8_t scale = FE_SCALE_NOT_AVAILABLE;
  int64_t value = 0; // svalue for decibels, uvalue for relative readings
};

struct FakeDemux {
  int readFd = -1;
  int writeFd = -1;
  bool filterSet = false;
  dmx_pes_filter_params filter{};
  bool stopped = false;
};

class FakeDvb {
public:
  // --- the device, as a test sets it up ---
  int adapterIndex = 0;      // the only adapter whose frontend opens
  bool present = true;       // false: no adapter at all
  int frontendOpenError = 0; // an errno every open of the frontend fails with (EACCES: no permission)
  int adapterCount = 1;      // what the adapter count reports
  std::string name = "Fake DVB-S/S2 Frontend";
  fe_type_t type = FE_QPSK;
  uint32_t caps = FE_CAN_INVERSION_AUTO | FE_CAN_FEC_AUTO | FE_CAN_QPSK | FE_CAN_2G_MODULATION;
  bool enumDelsys = true; // false: DTV_ENUM_DELSYS is refused (an old kernel)
  std::vector<uint8_t> delsys = {SYS_DVBS, SYS_DVBS2};
  std::set<uint32_t> refusedSystems; // a tune with one of these is refused
  bool refuseTunes = false;          // every tune is refused
  bool refuseDemuxFilter = false;
  uint32_t status = 0;
  bool statsFail = false;
  FakeStat signal, cnr;
  int oldStrength = -1, oldSnr = -1; // the older reads; -1 refuses them
  int64_t nowMs = 1000;

  // --- what the plug-in did ---
  // Frontend calls in order: "props A=x B=y ...", "diseqc e0 10 38 f0", "sleep 15".
  std::vector<std::string> events;
  std::vector<std::string> opened;  // every path opened
  std::map<int, FakeDemux> demuxes; // open demux handles, by handle

  FakeDvb();
  ~FakeDvb();
  FakeDvb(const FakeDvb &) = delete;
  FakeDvb &operator=(const FakeDvb &) = delete;

  // The table to hand to the plug-in; it reaches this instance.
  const TLinuxDVBDeviceAccess &access() const;

  // Handles the plug-in holds open (frontend, read-only frontend and demux).
  size_t openHandles();
  // Whether `fd` is one of this fake's open handles.
  bool owns(int fd);
  // The frontend events since the last call.
  std::vector<std::string> takeEvents();
  // Writes bytes into the pipe of the demux whose filter is on `pid`; false
  // when there is none.
  bool feed(uint16_t pid, const std::string &bytes);
  // Writes `bytes` into the pipe of every demux with a filter set, as the
  // kernel passes data on to every filter; a pipe without room for them is
  // passed over. The number of pipes written.
  size_t feedEvery(const std::string &bytes);
  // The demux filters ever set, in order, as "pid=18 out=tsdemux pes=other flags=4".
  std::vector<std::string> filtersSet();

  // --- the table's functions land here ---
  int open(const char *path, int flags);
  int close(int fd);
  int ioctl(int fd, unsigned long request, void *arg);

  std::mutex mutex;

private:
  int frontendIoctl(unsigned long request, void *arg);
  int demuxIoctl(FakeDemux &demux, unsigned long request, void *arg);
  std::string describe(const dtv_properties &list);

  int frontendFd_ = -1;             // the one read-write handle
  std::set<int> readOnlyFrontends_; // any number, as the kernel allows
  std::vector<std::string> filtersSet_;
};

} // namespace korvane::test
