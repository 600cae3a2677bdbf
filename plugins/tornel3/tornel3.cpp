// The "SkyStar-3" card: a budget card without an on-board processor, reset
// after opening instead of booted. Driven through the card maker's library
// ttlcdacc; 15 filters.

#define KV_DEFINE_EXPORTS
#include "card_plugin.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kFilters = 15;
// The board needs this long after its reset before the tuner answers.
constexpr auto kResetPause = std::chrono::milliseconds(100);

korvane::cards::CardPlugin<kFilters> gPlugin;

// Quality of the bit error rate before the lock bonus: 80, 60, 40, 20 or 0.
int qualityOf(double ber) { return ber < 0.0001 ? 80 : ber < 0.001 ? 60 : ber < 0.01 ? 40 : ber < 0.1 ? 20 : 0; }

int32_t open(int32_t deviceIndex) {
  gPlugin.beginOpen();
  if (CDVBCommon::OpenDevice(static_cast<unsigned short>(deviceIndex), nullptr, 0) == 0)
    return 0;
  gPlugin.board->ResetInit(); // result ignored: the tuner's initialisation tells
  std::this_thread::sleep_for(kResetPause);
  if (gPlugin.frontend->Init() != DVB_ERR_NONE)
    return gPlugin.failedOpen();
  gPlugin.frontendType = gPlugin.frontend->GetType();
  if (gPlugin.board->EnableDataDMA(1) != DVB_ERR_NONE)
    return gPlugin.failedOpen();
  return 1;
}

} // namespace

extern "C" {

KV_EXPORT int32_t KV_CALL DVBOpen(int32_t DeviceIndex) {
  try {
    return open(DeviceIndex);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT void KV_CALL DVBClose(void) {
  try {
    gPlugin.close();
  } catch (...) {
  }
}

KV_EXPORT void KV_CALL DVBGetInfo(TDeviceInfo *Info) {
  try {
    gPlugin.getInfo(Info, "SkyStar-3");
  } catch (...) {
  }
}

KV_EXPORT int32_t KV_CALL DVBSetTuner(TTunerParams Params) {
  try {
    return gPlugin.setTuner(Params);
  } catch (...) {
    return DVB_ERR_FAILED;
  }
}

KV_EXPORT int32_t KV_CALL DVBSendDiSEqC(const uint8_t *Message, TByteArg Length, TByteArg Option) {
  try {
    return gPlugin.sendDiSEqC(Message, Length, Option);
  } catch (...) {
    return DVB_ERR_FAILED;
  }
}

KV_EXPORT int32_t KV_CALL DVBAddFilter(TWordArg PID, TFilterCallback Callback, TByteArg FilterType, uint8_t *FilterArg1,
                                       uint8_t *FilterArg2, TByteArg FilterArg3) {
  try {
    return gPlugin.addFilter(PID, Callback, FilterType, FilterArg1, FilterArg2, FilterArg3);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBDelFilter(int32_t Handle) {
  try {
    return gPlugin.delFilter(Handle);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBGetTunerStatus(uint8_t *Level, uint8_t *Quality) {
  try {
    return gPlugin.tunerStatus(Level, Quality, qualityOf, 20);
  } catch (...) {
    return 0;
  }
}

} // extern "C"
