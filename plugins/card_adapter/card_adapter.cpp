// Our stand-in for the card vendor's adapter object: an in-process COM server
// (card_adapter.so, named in the class table) that simulates one card as its
// settings file Device/card_adapter.cfg describes it, records every call for
// tests, and hands the packets of each started PID to the registered packet
// handler from a replay file, Device/Filter_<PID>.dat, in 188-byte packets on
// a thread of its own.
//
// Settings (all optional; the defaults are one locked satellite card with a
// good signal and every reading available):
//   cards = 1          0: no card, the object cannot be created
//   kind = 0           frontend kind in the capability record (0 satellite,
//                      1 cable, 2 terrestrial)
//   caps = 0x61        reading flags: 0x01 bit error rate, 0x20 quality,
//                      0x40 level
//   lock = 1           tuner locked
//   level = 80         signal level
//   quality = 90       signal quality
//   ber = 0.0000001    bit error rate
//   interval = 2       milliseconds between packets
//   fail = ...         comma-separated operations (or exact calls, such as
//                      SetFrequency(10700000)) that fail; also "create",
//                      "JoinFilterGraph", "QueryData", "QueryTuner"

#include "card_adapter_api.h"

#include "call_log.h"
#include "replay_thread.h"
#include "standin_settings.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

using namespace korvane::standin;

namespace {

constexpr char kSettingsFile[] = "card_adapter.cfg";
constexpr size_t kPacketSize = 188;

// The record of calls, shared by the library and by every adapter it makes,
// so that it lasts as long as any of them. An adapter records its own
// release, and its holder may release it after this library's static objects
// are gone: the COM runtime loads this library when the plug-in first asks
// for an adapter, after the plug-in, and a process that ends with the plug-in
// still loaded destroys static objects in the reverse order of their making,
// this library's before the plug-in's (whose teardown releases the adapter).
const std::shared_ptr<CallLog> gLog = std::make_shared<CallLog>();

StandinSettings settings() { return StandinSettings::load(deviceFile(kSettingsFile)); }

// Records `call` in `log`; E_FAIL when the settings make `operation` fail,
// else S_OK.
HRESULT recordOutcome(CallLog &log, const std::string &operation, const std::string &call) {
  log.record(call);
  return settings().fails(operation, call) ? E_FAIL : S_OK;
}

std::string number(long long v) { return std::to_string(v); }

#define KV_RESERVED(n)                                                                                                 \
  HRESULT STDMETHODCALLTYPE Reserved##n() override { return E_NOTIMPL; }

// Each of the adapter's interfaces with a Release of its own, so the record
// shows through which interface a reference was let go: "Release(tuner)",
// "Release(data)" or "Release(adapter)" (the filter interface, which is also
// the object's identity).
class FilterInterface : public IBaseFilter {
public:
  uint32_t STDMETHODCALLTYPE Release() override { return releaseThrough("adapter"); }

protected:
  virtual uint32_t releaseThrough(const char *interfaceName) = 0;
  ~FilterInterface() = default;
};

class TunerInterface : public IAdapterTuner {
public:
  uint32_t STDMETHODCALLTYPE Release() override { return releaseThrough("tuner"); }

protected:
  virtual uint32_t releaseThrough(const char *interfaceName) = 0;
  ~TunerInterface() = default;
};

class DataInterface : public IAdapterData {
public:
  uint32_t STDMETHODCALLTYPE Release() override { return releaseThrough("data"); }

protected:
  virtual uint32_t releaseThrough(const char *interfaceName) = 0;
  ~DataInterface() = default;
};

class CardAdapter final : public FilterInterface, public TunerInterface, public DataInterface {
public:
  CardAdapter() { log_->record("CardAdapter()"); }

  HRESULT STDMETHODCALLTYPE QueryInterface(const IID &iid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IBaseFilter) {
      *object = static_cast<IBaseFilter *>(this);
    } else if (iid == IID_AdapterData) {
      if (outcome("QueryData", "QueryInterface(data)") != S_OK)
        return E_NOINTERFACE;
      *object = static_cast<IAdapterData *>(this);
    } else if (iid == IID_AdapterTuner) {
      if (outcome("QueryTuner", "QueryInterface(tuner)") != S_OK)
        return E_NOINTERFACE;
      *object = static_cast<IAdapterTuner *>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  uint32_t STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // Lets go of a reference without a record: the factory's own, once the
  // caller holds the interface it asked for.
  uint32_t drop() {
    const uint32_t left = --references_;
    if (left == 0)
      delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph *graph, const wchar_t *) override {
    return outcome("JoinFilterGraph", std::string("JoinFilterGraph(") + (graph ? "graph" : "null") + ")");
  }

  // Tuner interface.
  HRESULT STDMETHODCALLTYPE SetSymbolRate(uint32_t v) override { return set("SetSymbolRate", v); }
  HRESULT STDMETHODCALLTYPE SetLnbFrequency(uint32_t v) override { return set("SetLnbFrequency", v); }
  HRESULT STDMETHODCALLTYPE SetFecRate(uint32_t v) override { return set("SetFecRate", v); }
  HRESULT STDMETHODCALLTYPE SetLnbSupply(uint32_t v) override { return set("SetLnbSupply", v); }
  HRESULT STDMETHODCALLTYPE SetTone(uint32_t v) override { return set("SetTone", v); }
  HRESULT STDMETHODCALLTYPE SetDiseqc(uint32_t v) override { return set("SetDiseqc", v); }
  HRESULT STDMETHODCALLTYPE SetModulation(uint32_t v) override { return set("SetModulation", v); }
  HRESULT STDMETHODCALLTYPE Initialize() override { return outcome("Initialize", "Initialize()"); }
  HRESULT STDMETHODCALLTYPE Apply() override { return outcome("Apply", "Apply()"); }
  HRESULT STDMETHODCALLTYPE CheckLock() override {
    if (outcome("CheckLock", "CheckLock()") != S_OK)
      return E_FAIL;
    return settings().integer("lock", 1) != 0 ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE GetCapabilities(uint8_t *record, uint32_t *size) override {
    if (outcome("GetCapabilities", "GetCapabilities(" + (size ? number(*size) : std::string("null")) + ")") != S_OK)
      return E_FAIL;
    if (record == nullptr || size == nullptr || *size < kCapabilitySize)
      return E_POINTER;
    const auto s = settings();
    const auto kind = static_cast<uint32_t>(s.integer("kind", 0));
    const auto caps = static_cast<uint32_t>(s.integer("caps", kCapBitErrorRate | kCapQuality | kCapLevel));
    std::memcpy(record, &kind, 4);
    std::memcpy(record + 40, &caps, 4);
    *size = kCapabilitySize;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSignalQuality(uint32_t *quality) override {
    return read("GetSignalQuality", quality, static_cast<uint32_t>(settings().integer("quality", 90)));
  }
  HRESULT STDMETHODCALLTYPE GetBitErrorRate(float *ber, int32_t count) override {
    if (outcome("GetBitErrorRate", "GetBitErrorRate(" + number(count) + ")") != S_OK)
      return E_FAIL;
    if (ber == nullptr)
      return E_POINTER;
    *ber = static_cast<float>(settings().number("ber", 0.0000001));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFrequency(uint32_t v) override { return set("SetFrequency", v); }
  HRESULT STDMETHODCALLTYPE SetTerrestrialMode(int32_t v) override { return set("SetTerrestrialMode", v); }
  HRESULT STDMETHODCALLTYPE GetSignalLevel(uint32_t *level) override {
    return read("GetSignalLevel", level, static_cast<uint32_t>(settings().integer("level", 80)));
  }
  HRESULT STDMETHODCALLTYPE SetBandwidth(uint32_t v) override { return set("SetBandwidth", v); }

  // Data interface.
  HRESULT STDMETHODCALLTYPE AddPid(uint32_t count, const int32_t *pids) override {
    if (outcome("AddPid", pidCall("AddPid", count, pids)) != S_OK || pids == nullptr)
      return E_FAIL;
    const auto s = settings();
    const int interval = static_cast<int>(s.integer("interval", 2));
    std::lock_guard<std::mutex> lock(mutex_);
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t pid = pids[i];
      auto &stream = streams_[pid];
      if (stream.users++ > 0)
        continue;
      stream.replay = std::make_unique<ReplayThread>();
      const std::string file = deviceFile("Filter_" + std::to_string(pid) + ".dat");
      // A PID without a replay file is passed but has nothing to deliver.
      stream.replay->start(file, kPacketSize, interval, true, [this, pid](const uint8_t *packet, size_t) {
        if (const TPacketHandler handler = handler_.load(std::memory_order_acquire))
          handler(static_cast<uint32_t>(pid), packet);
      });
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DeletePid(uint32_t count, const int32_t *pids) override {
    if (outcome("DeletePid", pidCall("DeletePid", count, pids)) != S_OK || pids == nullptr)
      return E_FAIL;
    std::lock_guard<std::mutex> lock(mutex_);
    for (uint32_t i = 0; i < count; ++i) {
      const auto it = streams_.find(pids[i]);
      if (it != streams_.end() && --it->second.users == 0)
        streams_.erase(it); // stops its replay thread
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPacketHandler(TPacketHandler handler) override {
    if (outcome("SetPacketHandler", std::string("SetPacketHandler(") + (handler ? "handler" : "null") + ")") != S_OK)
      return E_FAIL;
    handler_.store(handler, std::memory_order_release);
    return S_OK;
  }

  KV_RESERVED(3)
  KV_RESERVED(4)
  KV_RESERVED(5)
  KV_RESERVED(6)
  KV_RESERVED(7)
  KV_RESERVED(8)
  KV_RESERVED(9)
  KV_RESERVED(10)
  KV_RESERVED(11)
  KV_RESERVED(12)
  KV_RESERVED(13)
  KV_RESERVED(14)
  KV_RESERVED(15)
  KV_RESERVED(16)
  KV_RESERVED(17)
  KV_RESERVED(19)
  KV_RESERVED(20)
  KV_RESERVED(21)
  KV_RESERVED(22)
  KV_RESERVED(23)
  KV_RESERVED(24)
  KV_RESERVED(25)
  KV_RESERVED(26)
  KV_RESERVED(27)
  KV_RESERVED(28)
  KV_RESERVED(29)
  KV_RESERVED(30)
  KV_RESERVED(31)
  KV_RESERVED(32)
  KV_RESERVED(33)
  KV_RESERVED(34)
  KV_RESERVED(35)

private:
  uint32_t releaseThrough(const char *interfaceName) override {
    log_->record(std::string("Release(") + interfaceName + ")");
    return drop();
  }

  ~CardAdapter() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      streams_.clear();
    }
    log_->record("~CardAdapter()");
  }

  // Records `call` in the adapter's log; as recordOutcome.
  HRESULT outcome(const std::string &operation, const std::string &call) {
    return recordOutcome(*log_, operation, call);
  }
  HRESULT set(const char *operation, long long value) {
    return outcome(operation, std::string(operation) + "(" + number(value) + ")");
  }
  HRESULT read(const char *operation, uint32_t *into, uint32_t value) {
    if (outcome(operation, std::string(operation) + "()") != S_OK)
      return E_FAIL;
    if (into == nullptr)
      return E_POINTER;
    *into = value;
    return S_OK;
  }
  static std::string pidCall(const char *operation, uint32_t count, const int32_t *pids) {
    std::string call = std::string(operation) + "(" + number(count);
    for (uint32_t i = 0; pids != nullptr && i < count; ++i)
      call += "," + number(pids[i]);
    return call + ")";
  }

  struct Stream {
    int users = 0;
    std::unique_ptr<ReplayThread> replay;
  };

  const std::shared_ptr<CallLog> log_ = gLog;
  std::atomic<uint32_t> references_{1};
  std::atomic<TPacketHandler> handler_{nullptr};
  std::mutex mutex_;
  std::map<int32_t, Stream> streams_;
};

class AdapterFactory final : public IClassFactory {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(const IID &iid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t STDMETHODCALLTYPE AddRef() override { return 1; }
  uint32_t STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, const IID &iid, void **object) override {
    if (object == nullptr)
      return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
      return CLASS_E_NOAGGREGATION;
    if (recordOutcome(*gLog, "create", "Create()") != S_OK || settings().integer("cards", 1) < 1)
      return E_FAIL; // no card: the vendor's driver offers no adapter
    try {
      auto *adapter = new CardAdapter;
      const HRESULT hr = adapter->QueryInterface(iid, object);
      adapter->drop();
      return hr;
    } catch (...) {
      return E_FAIL;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(int32_t) override { return S_OK; }
} gFactory;

} // namespace

KV_STANDIN_LOG_EXPORTS(*gLog)

extern "C" KV_COM_API HRESULT KV_CALL DllGetClassObject(const CLSID &clsid, const IID &iid, void **object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (!(clsid == CLSID_CardAdapter))
    return CLASS_E_CLASSNOTAVAILABLE;
  return gFactory.QueryInterface(iid, object);
}
