// The "SkyStar-2" card, driven through COM: the plug-in hosts the card
// vendor's adapter object in a filter graph (never run or connected) and uses
// the adapter's tuner interface (tuning, LNB control, DiSEqC, readings) and
// its data interface (PID filters and the packet handler). 39 filters,
// handles 1 to 39.

#define KV_DEFINE_EXPORTS
#include "card_adapter_api.h"
#include "device_api.h"
#include "filter_slots.h"

#include <atomic>
#include <cstring>

using korvane::plugins::DeliveryGate;
using namespace korvane::tornel2;

// The filter table, defined before the release at unload below so that it is
// destroyed after it: the release stops the slots' deliveries.
FilterSlot korvane::tornel2::gSlots[kFilters + 1];

namespace {

constexpr uint32_t kInProcess = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr uint32_t kHighBandOscillator = 9750000; // kHz

// Tuner codes.
constexpr uint32_t kFecAutomatic = 6;
constexpr uint32_t kSupply13V = 1, kSupply18V = 0, kSupplyOff = 10;
constexpr uint32_t kDiseqcNone = 0, kDiseqcPortA = 3;
constexpr uint32_t kModulationBase = 3;
constexpr int32_t kTerrestrialStep = 4;
constexpr uint32_t kBandwidthBase = 6;

IGraphBuilder *gGraph = nullptr;
IBaseFilter *gAdapter = nullptr;
IAdapterTuner *gTuner = nullptr;
IAdapterData *gData = nullptr;
bool gComInitialised = false;
bool gInitialised = false; // the COM objects are held
bool gOpen = false;        // and the slots are reset and the packet handler registered
int32_t gFrontendType = 0;
bool gLevelReadable = false, gQualityReadable = false, gBerReadable = false;

template <typename T> void releaseReference(T *&reference) {
  if (reference != nullptr) {
    reference->Release();
    reference = nullptr;
  }
}

// Releases the tuner interface, the data interface, the adapter and the graph,
// in that order, and uninitialises COM.
void releaseAll() {
  releaseReference(gTuner);
  releaseReference(gData);
  releaseReference(gAdapter);
  releaseReference(gGraph);
  if (gComInitialised) {
    CoUninitialize();
    gComInitialised = false;
  }
  gInitialised = false;
  gOpen = false;
}

// Creates the graph and the adapter, reaches the adapter's two interfaces,
// initialises the tuner and learns the card's capabilities. On failure the
// references obtained so far stay held until releaseAll.
bool initialise() {
  if (gInitialised)
    return true;
  if (!gComInitialised) {
    CoInitialize(nullptr); // result ignored: already initialised is fine
    gComInitialised = true;
  }
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, kInProcess, IID_IGraphBuilder,
                              reinterpret_cast<void **>(&gGraph))) ||
      gGraph == nullptr)
    return false;
  if (FAILED(CoCreateInstance(CLSID_CardAdapter, nullptr, kInProcess, IID_IBaseFilter,
                              reinterpret_cast<void **>(&gAdapter))) ||
      gAdapter == nullptr)
    return false;
  if (FAILED(gGraph->AddFilter(gAdapter, nullptr)))
    return false;
  if (FAILED(gAdapter->QueryInterface(IID_AdapterData, reinterpret_cast<void **>(&gData))))
    return false;
  if (FAILED(gAdapter->QueryInterface(IID_AdapterTuner, reinterpret_cast<void **>(&gTuner))))
    return false;
  if (gTuner == nullptr || gData == nullptr || FAILED(gTuner->Initialize()))
    return false;
  gTuner->CheckLock(); // result ignored
  uint8_t caps[kCapabilitySize];
  std::memset(caps, 0xFF, sizeof caps);
  uint32_t size = kCapabilitySize;
  if (FAILED(gTuner->GetCapabilities(caps, &size)))
    return false;
  int32_t kind;
  uint32_t flags;
  std::memcpy(&kind, caps, 4);
  std::memcpy(&flags, caps + 40, 4);
  const int64_t type = static_cast<int64_t>(kind) + 1;
  gFrontendType = type >= 0 && type <= 3 ? static_cast<int32_t>(type) : 0;
  gBerReadable = (flags & kCapBitErrorRate) != 0;
  gQualityReadable = (flags & kCapQuality) != 0;
  gLevelReadable = (flags & kCapLevel) != 0;
  gInitialised = true;
  return true;
}

int32_t open() {
  if (gOpen)
    return 1;
  // Also completes an initialisation that DVBGetInfo made without opening.
  if (initialise()) {
    for (int i = 1; i <= kFilters; ++i) {
      resetSlot(gSlots[i]);
      gSlots[i].State.store(SlotState::Free, std::memory_order_release);
    }
    if (SUCCEEDED(gData->SetPacketHandler(packetHandler))) {
      gOpen = true;
      return 1;
    }
  }
  releaseAll();
  return 0;
}

// Stops the card passing the PID of a slot that no delivery runs in any more
// and frees the slot.
void releaseSlot(FilterSlot &slot) {
  const int32_t pid = slot.PID.load(std::memory_order_acquire);
  gData->DeletePid(1, &pid); // result ignored
  resetSlot(slot);
  slot.State.store(SlotState::Free, std::memory_order_release);
}

// Completes the deletions that callbacks made of their filters: their
// deliveries have ended (or end now) and the card is told, which it cannot be
// from its own delivery thread. Called from outside any delivery only.
void releaseRetired() {
  if (DeliveryGate::insideDelivery())
    return;
  for (int i = 1; i <= kFilters; ++i) {
    FilterSlot &slot = gSlots[i];
    if (slot.State.load(std::memory_order_acquire) != SlotState::Retiring)
      continue;
    slot.Gate.close(); // waits for the callback that deleted its filter
    releaseSlot(slot);
  }
}

// Every slot in turn: its deliveries end, then the card stops its PID (free
// slots too, with their PID of -1). Called from outside any delivery only.
void stopSlots() {
  for (int i = 1; i <= kFilters; ++i) {
    FilterSlot &slot = gSlots[i];
    slot.State.store(SlotState::Closing, std::memory_order_release);
    slot.Gate.close();
    releaseSlot(slot);
  }
}

void close() {
  if (!gInitialised)
    return; // nothing held
  stopSlots();
  if (gFrontendType == 1) {
    gTuner->SetLnbSupply(kSupplyOff);
    gTuner->SetTone(0);
    gTuner->Apply();
  }
  releaseAll();
}

// As the plug-in is unloaded, or the process ends with it loaded: objects
// still held are released (DVBGetInfo after DVBClose creates them again).
// After DVBClose no PID is passed, so nothing delivers into the filter table
// while they go. Without DVBClose the card's deliveries are stopped first,
// slot by slot, so that no thread of the card layer runs on into a plug-in
// that is gone; the LNB supply and tone are left as they are.
struct ReleaseAtUnload {
  ReleaseAtUnload() = default;
  ReleaseAtUnload(const ReleaseAtUnload &) = delete;
  ReleaseAtUnload &operator=(const ReleaseAtUnload &) = delete;
  ~ReleaseAtUnload() {
    try {
      if (gOpen)
        stopSlots();
      releaseAll();
    } catch (...) {
    }
  }
} gReleaseAtUnload;

void getInfo(TDeviceInfo *info) {
  if (info == nullptr)
    return;
  info->Signature = KV_DEVICE_SIGNATURE;
  if (initialise()) {
    static const char kName[] = "SkyStar-2";
    std::memcpy(info->Name, kName, sizeof kName);
    info->DeviceCount = 1;
    info->FrontendType = static_cast<uint8_t>(gFrontendType);
    info->FilterCount = kFilters;
  } else {
    releaseAll();
    info->Name[0] = '\0';
    info->DeviceCount = 0;
    info->FrontendType = 0;
    info->FilterCount = 0;
  }
}

// The card's code for a code-rate code of the tuning record; false for a
// code the card has no rate for.
bool fecCode(uint8_t fec, uint32_t &code) {
  switch (fec) {
  case 0:
    code = kFecAutomatic;
    return true;
  case 1:
    code = 1;
    return true;
  case 2:
    code = 2;
    return true;
  case 3:
    code = 3;
    return true;
  case 5:
    code = 4;
    return true;
  case 7:
    code = 5;
    return true;
  default:
    return false;
  }
}

int32_t setTuner(const TTunerParams &p) {
  if (!gInitialised)
    return 1;
  if (FAILED(gTuner->SetFrequency(p.Frequency)))
    return 1;
  switch (gFrontendType) {
  case 1: {
    if (FAILED(gTuner->SetSymbolRate(p.SymbolRate / 1000)))
      return 1;
    if (p.LOF >= kHighBandOscillator) {
      if (FAILED(gTuner->SetLnbFrequency(p.LOF / 1000)))
        return 1;
    } else {
      // A low oscillator: tune the frequency whose distance from the high-band
      // oscillator is the real intermediate frequency.
      const auto difference = static_cast<int32_t>(p.LOF - p.Frequency);
      const uint32_t distance = difference < 0 ? 0u - static_cast<uint32_t>(difference) : uint32_t(difference);
      if (FAILED(gTuner->SetFrequency(distance + kHighBandOscillator)) ||
          FAILED(gTuner->SetLnbFrequency(kHighBandOscillator / 1000)))
        return 1;
    }
    uint32_t fec;
    if (!fecCode(p.FEC, fec) || FAILED(gTuner->SetFecRate(fec)))
      return 1;
    if (FAILED(gTuner->SetTone(p.Tone22k != 0 ? 1 : 0)))
      return 1;
    const uint32_t supply = p.Voltage == 13 ? kSupply13V : p.Voltage == 18 ? kSupply18V : kSupplyOff;
    if (FAILED(gTuner->SetLnbSupply(supply)))
      return 1;
    break;
  }
  case 2:
    if (FAILED(gTuner->SetSymbolRate(p.SymbolRate / 1000)) ||
        FAILED(gTuner->SetModulation(uint32_t(p.Modulation) + kModulationBase)))
      return 1;
    break;
  case 3:
    if (FAILED(gTuner->SetTerrestrialMode(kTerrestrialStep)) ||
        FAILED(gTuner->SetBandwidth(uint32_t(p.Bandwidth) + kBandwidthBase)))
      return 1;
    break;
  default:
    return 1;
  }
  gTuner->Apply(); // result ignored
  return 0;
}

// Acts on the committed-switch message E0 10 38 Fx (its port bits) and on any
// other message shorter than 4 bytes (no DiSEqC); ignores every other message
// and the one-byte tone burst (the card has no call for it, and it must not undo
// the port a switch message chose). Band and polarization reach the card
// through the tuning.
int32_t sendDiSEqC(const uint8_t *message, TByteArg lengthArg) {
  if (!gInitialised)
    return 1;
  const uint8_t length = static_cast<uint8_t>(lengthArg & 0xFF);
  if (length == 1)
    return 0;
  if (length < 4)
    return FAILED(gTuner->SetDiseqc(kDiseqcNone)) ? 1 : 0;
  if (message == nullptr)
    return 1;
  if (message[0] != 0xE0 || message[1] != 0x10 || message[2] != 0x38 || (message[3] & 0xF0) != 0xF0)
    return 0;
  const uint32_t port = (message[3] >> 2) & 3;
  return FAILED(gTuner->SetDiseqc(kDiseqcPortA + port)) ? 1 : 0;
}

int32_t addFilter(TWordArg pidArg, TFilterCallback callback) {
  if (!gOpen || callback == nullptr)
    return 0;
  releaseRetired(); // their slots are free again
  for (int32_t handle = 1; handle <= kFilters; ++handle) {
    FilterSlot &slot = gSlots[handle];
    if (slot.State.load(std::memory_order_acquire) != SlotState::Free)
      continue;
    const auto pid = static_cast<int32_t>(pidArg & 0xFFFF);
    slot.Callback.store(callback, std::memory_order_release);
    slot.PID.store(pid, std::memory_order_release);
    if (FAILED(gData->AddPid(1, &pid))) {
      resetSlot(slot);
      return 0;
    }
    // Active before the gate opens: the filter's own callback may delete it.
    slot.State.store(SlotState::Active, std::memory_order_release);
    slot.Gate.open();
    return handle;
  }
  return 0;
}

int32_t delFilter(int32_t handle) {
  if (handle <= 0 || handle > kFilters || gData == nullptr)
    return 0;
  FilterSlot &slot = gSlots[handle];
  if (DeliveryGate::insideDelivery()) {
    // From a callback: no delivery starts any more and the one under way is
    // the caller's own; the card is told by the next export from outside.
    SlotState active = SlotState::Active;
    if (!slot.State.compare_exchange_strong(active, SlotState::Retiring, std::memory_order_acq_rel))
      return 0;
    slot.Gate.close();
    return 1;
  }
  releaseRetired();
  SlotState active = SlotState::Active;
  if (!slot.State.compare_exchange_strong(active, SlotState::Closing, std::memory_order_acq_rel))
    return 0;
  slot.Gate.close(); // a delivery under way ends before the slot is freed
  releaseSlot(slot);
  return 1;
}

// Quality of the bit error rate before the lock bonus: 75, 50, 25 or 0. The
// card reports the rate as a 32-bit float and the limits are compared as such.
uint8_t qualityOfBer(float ber) { return ber < 1e-6f ? 75 : ber < 1e-5f ? 50 : ber < 1e-4f ? 25 : 0; }

int32_t tunerStatus(uint8_t *level, uint8_t *quality) {
  uint8_t levelByte = 0, qualityByte = 0;
  auto report = [&](int32_t result) {
    if (level != nullptr)
      *level = levelByte;
    if (quality != nullptr)
      *quality = qualityByte;
    return result;
  };
  uint32_t levelValue = 0xFFFFFFFFu, qualityValue = 0xFFFFFFFFu;
  if (!gInitialised)
    return report(0);
  if (gLevelReadable && FAILED(gTuner->GetSignalLevel(&levelValue)))
    return report(0);
  bool fromBer = false;
  if (gQualityReadable) {
    if (FAILED(gTuner->GetSignalQuality(&qualityValue)))
      return report(0);
    qualityByte = static_cast<uint8_t>(qualityValue & 0xFF);
  } else if (gBerReadable) {
    float ber = 0;
    if (FAILED(gTuner->GetBitErrorRate(&ber, 1)))
      return report(0);
    qualityByte = qualityOfBer(ber);
    fromBer = true;
  } else {
    qualityByte = static_cast<uint8_t>(levelValue & 0xFF);
  }
  if (FAILED(gTuner->CheckLock())) {
    qualityByte = 0;
    return report(0);
  }
  levelByte = static_cast<uint8_t>(levelValue & 0xFF);
  if (fromBer)
    qualityByte = static_cast<uint8_t>(qualityByte + 25);
  return report(1);
}

} // namespace

extern "C" {

KV_EXPORT int32_t KV_CALL DVBOpen(int32_t) {
  try {
    return open();
  } catch (...) {
    return 0;
  }
}

KV_EXPORT void KV_CALL DVBClose(void) {
  try {
    close();
  } catch (...) {
  }
}

KV_EXPORT void KV_CALL DVBGetInfo(TDeviceInfo *Info) {
  try {
    getInfo(Info);
  } catch (...) {
  }
}

KV_EXPORT int32_t KV_CALL DVBSetTuner(TTunerParams Params) {
  try {
    return setTuner(Params);
  } catch (...) {
    return 1;
  }
}

KV_EXPORT int32_t KV_CALL DVBSendDiSEqC(const uint8_t *Message, TByteArg Length, TByteArg) {
  try {
    return sendDiSEqC(Message, Length);
  } catch (...) {
    return 1;
  }
}

KV_EXPORT int32_t KV_CALL DVBAddFilter(TWordArg PID, TFilterCallback Callback, TByteArg, uint8_t *, uint8_t *,
                                       TByteArg) {
  try {
    return addFilter(PID, Callback);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBDelFilter(int32_t Handle) {
  try {
    return delFilter(Handle);
  } catch (...) {
    return 0;
  }
}

KV_EXPORT int32_t KV_CALL DVBGetTunerStatus(uint8_t *Level, uint8_t *Quality) {
  try {
    return tunerStatus(Level, Quality);
  } catch (...) {
    return 0;
  }
}

} // extern "C"
