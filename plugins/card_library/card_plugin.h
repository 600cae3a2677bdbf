#pragma once
// What the two library card plug-ins share: the filter object that hands the
// library's data to the caller's callback, the channel record built from a
// tuning, and the plug-in state with the exports that work alike on both
// cards. Each plug-in adds its own opening sequence, name, filter count and
// quality scale.

#include "delivery_gate.h"
#include "device_api.h"
#include "dvb_card_api.h"

#include <atomic>
#include <cstring>

namespace korvane::cards {

// Where a filter slot is in its life. The exports move it from Free to Active
// and back on the caller's thread; a callback that deletes its own filter
// moves it from Active to Retiring on the library's thread, and the caller's
// thread frees it from there once the library has stopped the filter.
enum class FilterState : int32_t {
  Free,
  Active,
  Retiring, // deleted from inside a callback: delivers nothing, not yet reset
  Closing,  // being deleted from outside
};

// A filter slot: the library's filter plus its state, the handle and the
// callback. The library calls OnDataArrival on its own thread; a delivery
// passes the slot's gate, which the callback is set before and cleared after,
// so DVBDelFilter can wait for a delivery under way whether or not the library
// waits for its own thread.
class CardFilter : public CDVBTSFilter {
public:
  explicit CardFilter(int32_t handle) : Handle(handle) {}
  ~CardFilter() override = default;

  int32_t OnDataArrival(const uint8_t *data, int32_t size) override {
    const korvane::plugins::DeliveryGate::Pass pass(Gate);
    if (!pass)
      return 0;
    const TFilterCallback callback = Callback.load(std::memory_order_acquire);
    return callback == nullptr ? 0 : callback(data, size, Handle);
  }

  std::atomic<FilterState> State{FilterState::Free};
  const int32_t Handle;
  std::atomic<TFilterCallback> Callback{nullptr};
  korvane::plugins::DeliveryGate Gate;
};

// Where the tuner is sent on close: 11 000 000 kHz, mode 2, 27 500 000
// symbols/s, oscillator 9 750 000 kHz, tone off, supply off, code rate 0.
inline constexpr _CHANNEL_TYPE kParkChannel = {11000000, 2, 27500000, 9750000, 0, 0, 0};

inline uint32_t magnitude(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

// The channel record for tuning `p` on a frontend of `frontendType`; false
// for a type the card does not tune (the record is then untouched).
inline bool channelFor(const TTunerParams &p, int32_t frontendType, _CHANNEL_TYPE &c) {
  c = _CHANNEL_TYPE{};
  c.Frequency = p.Frequency;
  c.Mode = p.Mode;
  switch (frontendType) {
  case FE_SATELLITE:
    c.SymbolRate = p.SymbolRate;
    c.LOF = p.LOF;
    c.Tone = magnitude(p.Tone22k);
    c.Voltage = p.Voltage;
    c.FEC = p.FEC;
    return true;
  case FE_CABLE:
    c.SymbolRate = p.SymbolRate;
    c.LOF = p.Modulation;
    c.Tone = p.Bandwidth;
    return true;
  case FE_TERRESTRIAL:
    c.SymbolRate = magnitude(p.Aux);
    c.LOF = p.Bandwidth;
    return true;
  default:
    return false;
  }
}

// The module state of a library card plug-in with N filter slots, and the
// exports both cards share. Used on the caller's thread, but for a callback
// deleting its own filter (delFilter on the library's thread).
template <int N> struct CardPlugin {
  bool libraryReady = false;
  CDVBBoardControl *board = nullptr;
  CDVBFrontend *frontend = nullptr;
  CardFilter *filters[N] = {};
  int32_t frontendType = 0;

  CardPlugin() = default;
  CardPlugin(const CardPlugin &) = delete;
  CardPlugin &operator=(const CardPlugin &) = delete;
  // As the plug-in is unloaded: the card stays as DVBClose left it, but no
  // filter thread may outlive the plug-in, and the objects go with it.
  ~CardPlugin() {
    for (auto *filter : filters) {
      if (filter == nullptr)
        continue;
      filter->Gate.close();
      filter->ResetFilter();
      delete filter;
    }
    delete frontend;
    delete board;
  }

  void initLibrary() {
    if (!libraryReady) {
      InitDvbApiDll();
      libraryReady = true;
    }
  }

  // The board, frontend and filter objects, each made once and kept; filters
  // are made again after a close destroyed them.
  void allocate() {
    if (board == nullptr)
      board = new CDVBBoardControl;
    if (frontend == nullptr)
      frontend = new CDVBFrontend;
    for (int i = 0; i < N; ++i)
      if (filters[i] == nullptr)
        filters[i] = new CardFilter(i + 1);
  }

  // The start of every opening: the library once, the objects, and no
  // frontend type until this opening has learned one, so a failed opening
  // leaves none behind (nothing is then tuned on a closed card).
  void beginOpen() {
    initLibrary();
    allocate();
    frontendType = FE_UNKNOWN;
  }

  // A failed opening: the card was opened, so stop its data transfer and
  // close it again, forget the frontend type learned on the way, and report
  // the failure.
  int32_t failedOpen() {
    frontendType = FE_UNKNOWN;
    board->EnableDataDMA(0);
    CDVBCommon::CloseDevice();
    return 0;
  }

  void close() {
    for (auto &filter : filters) {
      if (filter == nullptr)
        continue;
      filter->State.store(FilterState::Closing, std::memory_order_release);
      filter->Gate.close(); // a delivery under way ends first
      filter->ResetFilter();
      delete filter; // through the library filter's virtual destructor
      filter = nullptr;
    }
    if (board == nullptr)
      return; // never opened
    if (frontendType == FE_SATELLITE)
      frontend->SetChannel(kParkChannel, 0);
    board->EnableDataDMA(0);
    CDVBCommon::CloseDevice();
  }

  void getInfo(TDeviceInfo *info, const char *name) {
    initLibrary();
    if (info == nullptr)
      return;
    info->Signature = KV_DEVICE_SIGNATURE;
    std::memcpy(info->Name, name, std::strlen(name) + 1);
    info->DeviceCount = static_cast<uint8_t>(CDVBCommon::GetNumberOfDevices() & 0xFF);
    info->FrontendType = static_cast<uint8_t>(frontendType);
    info->FilterCount = N;
  }

  int32_t setTuner(const TTunerParams &p) {
    _CHANNEL_TYPE channel;
    if (frontend == nullptr || !channelFor(p, frontendType, channel))
      return 0;
    return frontend->SetChannel(channel, 0);
  }

  int32_t sendDiSEqC(const uint8_t *message, TByteArg length, TByteArg option) {
    if (frontend == nullptr || message == nullptr)
      return DVB_ERR_FAILED;
    // The card library has no call for the tone burst: accepted, not passed on.
    if ((length & 0xFF) == 1)
      return DVB_ERR_NONE;
    return frontend->SendDiSEqCMsg(const_cast<unsigned char *>(message), static_cast<unsigned char>(length & 0xFF),
                                   static_cast<unsigned char>(option & 0xFF));
  }

  int32_t addFilter(TWordArg pid, TFilterCallback callback, TByteArg type, uint8_t *arg1, uint8_t *arg2,
                    TByteArg arg3) {
    if (callback == nullptr)
      return 0;
    resetRetired(); // their slots are free again
    for (auto *filter : filters) {
      if (filter == nullptr || filter->State.load(std::memory_order_acquire) != FilterState::Free)
        continue;
      filter->Callback.store(callback, std::memory_order_release);
      // Active before the gate opens: the filter's own callback may delete it.
      filter->State.store(FilterState::Active, std::memory_order_release);
      filter->Gate.open();
      // A set-up the library refuses still yields the handle.
      filter->SetFilter(type & 0xFF, static_cast<unsigned short>(pid & 0xFFFF), arg1, arg2,
                        static_cast<unsigned char>(arg3 & 0xFF));
      return filter->Handle;
    }
    return 0;
  }

  int32_t delFilter(int32_t handle) {
    if (handle <= 0 || handle > N)
      return 0;
    CardFilter *filter = filters[handle - 1];
    if (filter == nullptr)
      return 0;
    FilterState active = FilterState::Active;
    if (korvane::plugins::DeliveryGate::insideDelivery()) {
      // From a callback, on the library's thread: no delivery starts any more
      // and the one under way is the caller's own. The library filter is
      // reset by the next export from outside, since the library may wait for
      // the very thread this runs on.
      if (!filter->State.compare_exchange_strong(active, FilterState::Retiring, std::memory_order_acq_rel))
        return 0;
      filter->Gate.close();
      return 1;
    }
    resetRetired();
    if (!filter->State.compare_exchange_strong(active, FilterState::Closing, std::memory_order_acq_rel))
      return 0;
    filter->Gate.close(); // a delivery under way ends before the slot is freed
    release(*filter);
    return 1;
  }

  // Stops a filter no delivery runs in any more and frees its slot.
  static void release(CardFilter &filter) {
    filter.ResetFilter();
    filter.Callback.store(nullptr, std::memory_order_release);
    filter.State.store(FilterState::Free, std::memory_order_release);
  }

  // Completes the deletions that callbacks made of their own filters: their
  // deliveries have ended (or end now) and the library stops the filter,
  // which it may not do from its own delivery thread. Called from outside
  // any delivery only.
  void resetRetired() {
    if (korvane::plugins::DeliveryGate::insideDelivery())
      return;
    for (auto *filter : filters) {
      if (filter == nullptr || filter->State.load(std::memory_order_acquire) != FilterState::Retiring)
        continue;
      filter->Gate.close(); // waits for the callback that deleted its filter
      release(*filter);
    }
  }

  // Level and quality of a locked tuner: the level byte, and the quality of
  // the bit error rate on the card's scale plus `lockBonus`.
  template <typename Scale> int32_t tunerStatus(uint8_t *level, uint8_t *quality, Scale scale, int lockBonus) {
    if (level != nullptr)
      *level = 0;
    if (quality != nullptr)
      *quality = 0;
    int lock = 0;
    if (frontend == nullptr)
      return 0;
    _SIGNAL_TYPE signal{};
    if (frontend->GetState(lock, &signal, nullptr) != DVB_ERR_NONE)
      return lock;
    if (lock == 0)
      return 0;
    if (level != nullptr)
      *level = signal.Level;
    if (quality != nullptr)
      *quality = static_cast<uint8_t>(scale(signal.BER) + lockBonus);
    return lock;
  }
};

} // namespace korvane::cards
