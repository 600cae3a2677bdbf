// The LinuxDVB device plug-in: a DVB-S/S2 card or stick that the Linux kernel
// drives, reached through /dev/dvb/adapterN (N = the device index given to
// DVBOpen) with the DVB API version 5. Every export catches whatever its body
// might throw and reports a failure as its integer result instead.

#define KV_DEFINE_EXPORTS
#include "device_api.h"

#include "demux_filters.h"
#include "device_access_table.h"
#include "device_signal_details.h"
#include "frontend.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

using namespace korvane::linuxdvb;

namespace {

constexpr uint8_t kFrontendSatellite = 1;

// The device state. Filters are declared after the frontend so that, when the
// library is unloaded without DVBClose, their threads stop first.
std::mutex gMutex; // guards everything up to gFilters
Frontend gFrontend;
int gAdapter = -1;
int gInfoAdapter = 0; // the adapter DVBGetInfo names when none is open: the last opened
// What the last DVBGetTunerStatus read, for DVBGetSignalDetails: a caller
// that asks for both on one tick sees one reading, not two taken apart (and
// perhaps with a retune between them). None since opening or the last tune.
std::optional<FrontendReading> gLastReading;
DemuxFilters gFilters;

void closeAll() {
  gFilters.removeAll();
  std::lock_guard<std::mutex> lock(gMutex);
  gFrontend.close();
  gAdapter = -1;
  gLastReading.reset();
}

} // namespace

extern "C" {

KV_EXPORT int32_t KV_CALL DVBOpen(int32_t DeviceIndex) {
  try {
    closeAll();
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gFrontend.open(DeviceIndex))
      return 0;
    gAdapter = gInfoAdapter = DeviceIndex;
    return 1;
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBGetOpenError(char *Text, int32_t Size) {
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    return KvCopyOpenError(gFrontend.openProblem().c_str(), Text, Size);
  } catch (...) {
    return KvCopyOpenError(nullptr, Text, Size);
  }
}

KV_EXPORT void KV_CALL DVBClose(void) {
  try {
    closeAll();
  } catch (...) {
  }
}

KV_EXPORT void KV_CALL DVBGetInfo(TDeviceInfo *Info) {
  if (Info == nullptr)
    return;
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    Info->Signature = KV_DEVICE_SIGNATURE;
    // Before DVBOpen (or after DVBClose) the frontend is asked for its name
    // through a read-only handle, which leaves a program tuning it undisturbed.
    const std::string name = gFrontend.isOpen() ? gFrontend.name() : Frontend::nameOf(gInfoAdapter);
    const size_t length = std::min(name.size(), sizeof Info->Name - 1);
    std::memcpy(Info->Name, name.data(), length);
    Info->Name[length] = '\0';
    Info->DeviceCount = static_cast<uint8_t>(std::clamp(dev().CountAdapters(), 0, 255));
    Info->FrontendType = gFrontend.isOpen() ? kFrontendSatellite : 0;
    Info->FilterCount = DemuxFilters::kSlots;
  } catch (...) {
  }
}

KV_EXPORT int32_t KV_CALL DVBSetTuner(TTunerParams Params) {
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    gLastReading.reset();
    return gFrontend.tune(Params);
  } catch (...) {
    return 1;
  }
}

KV_EXPORT int32_t KV_CALL DVBSendDiSEqC(const uint8_t *Message, TByteArg Length, TByteArg Option) {
  (void)Option; // the program always passes 255; a master command has no options
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    return gFrontend.sendDiseqc(Message, Length & 0xFF);
  } catch (...) {
    return 1;
  }
}

KV_EXPORT int32_t KV_CALL DVBAddFilter(TWordArg PID, TFilterCallback Callback, TByteArg FilterType, uint8_t *FilterArg1,
                                       uint8_t *FilterArg2, TByteArg FilterArg3) {
  // A PES filter needs nothing but its PID: the other arguments are unused.
  (void)FilterType, (void)FilterArg1, (void)FilterArg2, (void)FilterArg3;
  try {
    int adapter;
    {
      std::lock_guard<std::mutex> lock(gMutex);
      adapter = gAdapter;
    }
    return gFilters.add(adapter, static_cast<uint16_t>(PID & 0xFFFF), Callback);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBDelFilter(int32_t Handle) {
  try {
    return gFilters.remove(Handle) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBGetTunerStatus(uint8_t *Level, uint8_t *Quality) {
  if (Level != nullptr)
    *Level = 0;
  if (Quality != nullptr)
    *Quality = 0;
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    const FrontendReading reading = gFrontend.read();
    gLastReading = reading;
    if (Level != nullptr)
      *Level = reading.level;
    if (Quality != nullptr)
      *Quality = reading.quality;
    return reading.locked ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBGetSignalDetails(TSignalDetails *Details) {
  if (Details == nullptr)
    return 0;
  *Details = TSignalDetails{};
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gFrontend.isOpen())
      return 0;
    if (!gLastReading)
      gLastReading = gFrontend.read();
    const FrontendReading &reading = *gLastReading;
    Details->Status = reading.status;
    Details->Locked = reading.locked ? 1 : 0;
    Details->HasSignalDbm = reading.signalDbm ? 1 : 0;
    Details->SignalDbm = reading.signalDbm.value_or(0.0);
    Details->HasCnrDb = reading.cnrDb ? 1 : 0;
    Details->CnrDb = reading.cnrDb.value_or(0.0);
    Details->Level = reading.level;
    Details->Quality = reading.quality;
    Details->DeliverySystem = reading.deliverySystem;
    return 1;
  } catch (...) {
    return 0;
  }
}

#ifdef KV_LINUXDVB_TEST_EXPORTS
// In the test build only: see device_access.h. Closes the device first, so no
// thread or handle outlives the table it was opened with.
KV_EXPORT void LinuxDVBSetDeviceAccessForTests(const TLinuxDVBDeviceAccess *Access) {
  try {
    closeAll();
    setDeviceAccess(Access);
  } catch (...) {
  }
}
#endif

} // extern "C"
