/*
 * The one road from the LinuxDVB plug-in to the kernel: every open, close,
 * ioctl, read and poll on /dev/dvb, the count of adapters, the pauses and the
 * clock go through a table of these functions. The plug-in uses the system's
 * own calls. Its test build, LinuxDVBTest (the same plug-in built among the
 * test fixtures and never installed), has one more export,
 * LinuxDVBSetDeviceAccessForTests, through which a test installs a table of
 * its own and so drives the plug-in without a card; the shipped plug-in
 * exports the device interface only.
 *
 * C header, usable from C and C++.
 */
#ifndef KORVANE_LINUXDVB_DEVICE_ACCESS_H
#define KORVANE_LINUXDVB_DEVICE_ACCESS_H

#include <poll.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TLinuxDVBDeviceAccess {
  /* As open(2), close(2), ioctl(2), read(2) and poll(2): -1 and errno on failure. */
  int (*Open)(const char *Path, int Flags);
  int (*Close)(int Fd);
  int (*Ioctl)(int Fd, unsigned long Request, void *Arg);
  ssize_t (*Read)(int Fd, void *Buffer, size_t Count);
  int (*Poll)(struct pollfd *Fds, nfds_t Count, int TimeoutMs);
  /* The number of adapters present (the /dev/dvb/adapterN folders). */
  int (*CountAdapters)(void);
  /* Pauses the calling thread. */
  void (*SleepMs)(int Ms);
  /* A monotonic clock in milliseconds. */
  int64_t (*NowMs)(void);
} TLinuxDVBDeviceAccess;

/* The test build's export: replaces the device access by *Access (copied;
 * every member must be set), or restores the system's calls when Access is
 * null. Call it only while the device is closed. */
typedef void (*TLinuxDVBSetDeviceAccessForTests)(const TLinuxDVBDeviceAccess *Access);

#ifdef __cplusplus
}
#endif

#endif /* KORVANE_LINUXDVB_DEVICE_ACCESS_H */
