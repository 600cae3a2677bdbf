// The "SkyStar-1" card: a full-featured card whose on-board processor is
// booted from firmware in Device/Boot/24 (and then Device/Boot/21 for the
// 0xF021 firmware variant) before it tunes. Driven through the card maker's
// library ttdvbacc; 8 filters.

#define KV_DEFINE_EXPORTS
#include "card_plugin.h"

#include <filesystem>
#include <string>

namespace {

constexpr int kFilters = 8;
constexpr uint32_t kVariantWithSecondBoot = 0xF021;

korvane::cards::CardPlugin<kFilters> gPlugin;

// The boot folder `variant` below the current directory, with a trailing
// separator. Formed without a fixed-size buffer, so any directory length works.
std::string bootFolder(const std::string &currentDir, const char *variant) {
  return (std::filesystem::path(currentDir) / "Device" / "Boot" / variant).string() + "/";
}

// Quality of the bit error rate before the lock bonus: 75, 50, 25 or 0.
int qualityOf(double ber) { return ber < 0.001 ? 75 : ber < 0.01 ? 50 : ber < 0.1 ? 25 : 0; }

int32_t open(int32_t deviceIndex) {
  gPlugin.beginOpen();
  const std::string currentDir = std::filesystem::current_path().string();
  if (CDVBCommon::OpenDevice(static_cast<unsigned short>(deviceIndex), nullptr, 0) == 0)
    return 0;
  CString first(bootFolder(currentDir, "24"));
  if (gPlugin.board->BootARM(&first) != DVB_ERR_NONE)
    return gPlugin.failedOpen();
  _BE_VERSION version{};
  if (gPlugin.board->GetBEVersion(version) != DVB_ERR_NONE)
    return gPlugin.failedOpen();
  if ((version.Firmware >> 16) == kVariantWithSecondBoot) {
    CString second(bootFolder(currentDir, "21"));
    if (gPlugin.board->BootARM(&second) != DVB_ERR_NONE)
      return gPlugin.failedOpen();
  }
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
    gPlugin.getInfo(Info, "SkyStar-1");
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
    return gPlugin.tunerStatus(Level, Quality, qualityOf, 25);
  } catch (...) {
    return 0;
  }
}

} // extern "C"
