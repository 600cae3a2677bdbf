/*
 * A bare host of one device plug-in, in C, with no teardown of its own: it
 * loads Device/<plug-in>.so from a program folder, makes one sequence of
 * calls and ends the way that sequence says, and so shows whether the
 * plug-in and its card layer let a process end cleanly however it ends.
 *
 * usage: plugin_host FOLDER PLUGIN SEQUENCE
 *
 * Sequences (each call's result is checked as the interface promises):
 *   use-and-unload      info, open, tune, DiSEqC, status, the optional
 *                       exports, a filter until it delivers, its deletion,
 *                       close, info again, dlclose, return from main
 *   return-after-info   info, then return from main with the plug-in loaded
 *   return-after-close  open, tune, a delivering filter, close, info again
 *                       (which makes a card's objects again), then return
 *                       from main with the plug-in loaded
 *   return-while-open   open, tune, a delivering filter, then return from
 *                       main without close or dlclose
 *   exit-while-open     open, tune, a delivering filter, then exit() from
 *                       inside the sequence
 *
 * Exit status: 0 when every step answered as promised, 2 when the plug-in
 * could not be loaded or bound, 3 when a call answered wrongly (said on
 * standard error). The replay file Device/Filter_18.dat gives the filter its
 * data.
 */
#define _POSIX_C_SOURCE 200809L

#include "device_api.h"
#include "device_signal_details.h"

#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kPid = 18, kDeliveryWaitMs = 10000 };

typedef struct Plugin {
  void *Module;
  TDVBOpen Open;
  TDVBClose Close;
  TDVBGetInfo GetInfo;
  TDVBSetTuner SetTuner;
  TDVBGetTunerStatus GetTunerStatus;
  TDVBSendDiSEqC SendDiSEqC;
  TDVBAddFilter AddFilter;
  TDVBDelFilter DelFilter;
  TDVBGetOpenError GetOpenError;         /* optional */
  TDVBGetSignalDetails GetSignalDetails; /* optional */
} Plugin;

static atomic_int gDeliveries;

static int32_t KV_CALL count(const uint8_t *Data, int32_t Size, int32_t Handle) {
  (void)Data, (void)Size, (void)Handle;
  atomic_fetch_add(&gDeliveries, 1);
  return 0;
}

static void fail(const char *what) {
  fprintf(stderr, "plugin_host: %s\n", what);
  exit(3);
}

static void *lookUp(void *module, const char *name, int required) {
  void *symbol = dlsym(module, name);
  if (symbol == NULL && required) {
    fprintf(stderr, "plugin_host: no export %s\n", name);
    exit(2);
  }
  return symbol;
}

/* Function pointers and object pointers share a representation on every
 * platform this loads plug-ins on (POSIX requires it of dlsym). */
#define KV_BIND(plugin, field, type, name, required) (plugin)->field = (type)lookUp((plugin)->Module, name, required)

static void load(Plugin *plugin, const char *name) {
  char path[4096];
  snprintf(path, sizeof path, "Device/%s.so", name);
  memset(plugin, 0, sizeof *plugin);
  plugin->Module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (plugin->Module == NULL) {
    fprintf(stderr, "plugin_host: %s\n", dlerror());
    exit(2);
  }
  KV_BIND(plugin, Open, TDVBOpen, "DVBOpen", 1);
  KV_BIND(plugin, Close, TDVBClose, "DVBClose", 1);
  KV_BIND(plugin, GetInfo, TDVBGetInfo, "DVBGetInfo", 1);
  KV_BIND(plugin, SetTuner, TDVBSetTuner, "DVBSetTuner", 1);
  KV_BIND(plugin, GetTunerStatus, TDVBGetTunerStatus, "DVBGetTunerStatus", 1);
  KV_BIND(plugin, SendDiSEqC, TDVBSendDiSEqC, "DVBSendDiSEqC", 1);
  KV_BIND(plugin, AddFilter, TDVBAddFilter, "DVBAddFilter", 1);
  KV_BIND(plugin, DelFilter, TDVBDelFilter, "DVBDelFilter", 1);
  KV_BIND(plugin, GetOpenError, TDVBGetOpenError, KV_OPEN_ERROR_EXPORT, 0);
  KV_BIND(plugin, GetSignalDetails, TDVBGetSignalDetails, KV_SIGNAL_DETAILS_EXPORT, 0);
}

static void info(const Plugin *plugin) {
  TDeviceInfo record;
  memset(&record, 0xAA, sizeof record);
  plugin->GetInfo(&record);
  if (record.Signature != KV_DEVICE_SIGNATURE || memchr(record.Name, '\0', sizeof record.Name) == NULL)
    fail("DVBGetInfo wrote no valid record");
}

static void openDevice(const Plugin *plugin) {
  if (plugin->Open(0) == 0) {
    char why[512] = "";
    if (plugin->GetOpenError != NULL)
      plugin->GetOpenError(why, sizeof why);
    fprintf(stderr, "plugin_host: DVBOpen failed: %s\n", why);
    exit(3);
  }
  /* Asked at once, as the interface wants it: no reason after a success. */
  if (plugin->GetOpenError != NULL) {
    char text[8] = "x";
    if (plugin->GetOpenError(text, sizeof text) != 0 || text[0] != '\0')
      fail("DVBGetOpenError gave a reason after a successful DVBOpen");
  }
}

/* 11 727 MHz vertical at 27 500 ksym/s below a 9 750 MHz oscillator, with a
 * committed-switch message and a status read. */
static void tune(const Plugin *plugin) {
  TTunerParams params;
  memset(&params, 0, sizeof params);
  params.Frequency = 11727000;
  params.Mode = 2;
  params.SymbolRate = 27500000;
  params.LOF = 9750000;
  params.Voltage = 13;
  if (plugin->SetTuner(params) != 0)
    fail("DVBSetTuner refused a satellite tune");
  const uint8_t port[] = {0xE0, 0x10, 0x38, 0xF4};
  if (plugin->SendDiSEqC(port, sizeof port, 255) != 0)
    fail("DVBSendDiSEqC refused a committed-switch message");
  uint8_t level = 0xEE, quality = 0xEE;
  plugin->GetTunerStatus(&level, &quality);
  if (level == 0xEE || quality == 0xEE)
    fail("DVBGetTunerStatus left a byte unwritten");
}

static void signalDetails(const Plugin *plugin) {
  if (plugin->GetSignalDetails != NULL) {
    TSignalDetails details;
    if (plugin->GetSignalDetails(&details) == 0)
      fail("DVBGetSignalDetails said the open device is not open");
  }
}

static void sleepMs(long ms) {
  struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&pause, NULL);
}

/* A filter on the replayed PID, once it has delivered; its handle. */
static int32_t deliveringFilter(const Plugin *plugin) {
  atomic_store(&gDeliveries, 0);
  const int32_t handle = plugin->AddFilter(kPid, count, 0, NULL, NULL, 0);
  if (handle <= 0)
    fail("DVBAddFilter gave no handle");
  for (int waited = 0; atomic_load(&gDeliveries) == 0; ++waited) {
    if (waited >= kDeliveryWaitMs)
      fail("the filter delivered nothing");
    sleepMs(1);
  }
  return handle;
}

static void exitWhileOpen(const Plugin *plugin) {
  openDevice(plugin);
  tune(plugin);
  deliveringFilter(plugin);
  exit(0);
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: plugin_host FOLDER PLUGIN SEQUENCE\n");
    return 2;
  }
  if (chdir(argv[1]) != 0) {
    perror(argv[1]);
    return 2;
  }
  const char *sequence = argv[3];
  Plugin plugin;
  load(&plugin, argv[2]);

  if (strcmp(sequence, "use-and-unload") == 0) {
    info(&plugin);
    openDevice(&plugin);
    info(&plugin);
    tune(&plugin);
    signalDetails(&plugin);
    const int32_t handle = deliveringFilter(&plugin);
    if (plugin.DelFilter(handle) == 0)
      fail("DVBDelFilter refused an active filter");
    plugin.Close();
    info(&plugin);
    if (dlclose(plugin.Module) != 0)
      fail(dlerror());
    return 0;
  }
  if (strcmp(sequence, "return-after-info") == 0) {
    info(&plugin);
    return 0;
  }
  if (strcmp(sequence, "return-after-close") == 0) {
    openDevice(&plugin);
    tune(&plugin);
    deliveringFilter(&plugin);
    plugin.Close();
    info(&plugin);
    return 0;
  }
  if (strcmp(sequence, "return-while-open") == 0) {
    openDevice(&plugin);
    tune(&plugin);
    deliveringFilter(&plugin);
    return 0;
  }
  if (strcmp(sequence, "exit-while-open") == 0)
    exitWhileOpen(&plugin);
  fprintf(stderr, "plugin_host: no sequence %s\n", sequence);
  return 2;
}
