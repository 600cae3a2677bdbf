#include "tuner/identify_session.h"

#include <mutex>
#include <utility>

namespace korvane {

struct IdentifySession::Inbox {
  struct Delivery {
    int route;
    uint16_t pid;
    std::vector<uint8_t> bytes;
  };
  std::function<void()> wake;
  std::vector<Delivery> deliveries;
  size_t bytes = 0;
  bool woken = false;
};

namespace {

// The callbacks a session can hand out at once: a few sessions of three
// filters each.
constexpr int kRoutes = 12;

struct Route {
  IdentifySession::Inbox *inbox = nullptr; // null: free
  int32_t handle = 0;                      // 0 until DVBAddFilter has returned it
  uint16_t pid = 0;
};

// Guards every route and every inbox. Held only for copying bytes in or
// out, never while a plug-in is called.
std::mutex gMutex;
Route gRoutes[kRoutes];

void deliver(int route, const uint8_t *data, int32_t size, int32_t handle) {
  if (data == nullptr || size <= 0)
    return;
  std::lock_guard<std::mutex> lock(gMutex);
  Route &r = gRoutes[route];
  // A filter no longer bound, or (once its handle is known) another
  // filter's delivery: not this session's.
  if (r.inbox == nullptr || (r.handle != 0 && r.handle != handle))
    return;
  IdentifySession::Inbox &inbox = *r.inbox;
  if (inbox.bytes + static_cast<size_t>(size) > IdentifySession::kMostWaitingBytes)
    return;
  inbox.deliveries.push_back({route, r.pid, std::vector<uint8_t>(data, data + size)});
  inbox.bytes += static_cast<size_t>(size);
  if (!inbox.woken && inbox.wake) {
    inbox.woken = true;
    inbox.wake();
  }
}

template <int K> int32_t KV_CALL routeCallback(const uint8_t *data, int32_t size, int32_t handle) {
  try {
    deliver(K, data, size, handle);
  } catch (...) {
    // Out of memory: this delivery is lost, the plug-in's thread goes on.
  }
  return 0;
}

template <int... K> constexpr std::array<TFilterCallback, sizeof...(K)> callbacks(std::integer_sequence<int, K...>) {
  return {&routeCallback<K>...};
}
constexpr std::array<TFilterCallback, kRoutes> kCallbacks = callbacks(std::make_integer_sequence<int, kRoutes>());

int bindRoute(IdentifySession::Inbox *inbox, uint16_t pid) {
  std::lock_guard<std::mutex> lock(gMutex);
  for (int k = 0; k < kRoutes; ++k)
    if (gRoutes[k].inbox == nullptr) {
      gRoutes[k] = Route{inbox, 0, pid};
      return k;
    }
  return -1;
}

void unbindRoute(int route) {
  std::lock_guard<std::mutex> lock(gMutex);
  gRoutes[route] = Route{};
}

// A delivery of at most one packet's payload (and less than a packet) is
// taken for a card that hands over payloads without their headers.
constexpr size_t kMostPayloadBytes = 184;

} // namespace

IdentifySession::IdentifySession(std::function<void()> wake) : inbox_(std::make_unique<Inbox>()) {
  inbox_->wake = std::move(wake);
  forms_.assign(kRoutes, Form::Unknown);
}

IdentifySession::~IdentifySession() { stop(); }

void IdentifySession::start(TunerDevice &device, double nowSeconds, double waitSeconds) {
  stop();
  {
    std::lock_guard<std::mutex> lock(gMutex);
    inbox_->deliveries.clear();
    inbox_->bytes = 0;
    inbox_->woken = false;
  }
  reader_.reset();
  forms_.assign(kRoutes, Form::Unknown);
  identifiedAt_.reset();
  refused_ = false;
  device_ = &device;
  startedAt_ = nowSeconds;
  waitSeconds_ = waitSeconds;
  state_ = State::Identifying;
  for (const uint16_t pid : kPids) {
    const int route = bindRoute(inbox_.get(), pid);
    if (route < 0)
      break;
    const int32_t handle = device.addFilter(pid, kCallbacks[route]);
    if (handle == 0) {
      unbindRoute(route);
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(gMutex);
      gRoutes[route].handle = handle;
    }
    filters_.push_back({route, handle});
  }
  if (filters_.empty()) {
    refused_ = true;
    finish();
  }
}

void IdentifySession::stop() {
  for (const Filter &f : filters_) {
    device_->delFilter(f.handle); // no callback of it runs once this returns
    unbindRoute(f.route);         // nor reaches the inbox, should one come late
  }
  filters_.clear();
  if (state_ == State::Identifying)
    state_ = State::Idle;
}

void IdentifySession::finish() {
  stop();
  state_ = State::Finished;
}

bool IdentifySession::poll(double nowSeconds) {
  if (state_ != State::Identifying)
    return false;
  std::vector<Inbox::Delivery> taken;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    taken.swap(inbox_->deliveries);
    inbox_->bytes = 0;
    inbox_->woken = false;
  }
  const uint64_t revision = reader_.revision();
  for (const Inbox::Delivery &d : taken) {
    Form &form = forms_[static_cast<size_t>(d.route)];
    if (form == Form::Unknown)
      form = d.bytes.size() <= kMostPayloadBytes ? Form::Payloads : Form::Packets;
    if (form == Form::Packets)
      reader_.feedPackets(d.route, d.bytes);
    else
      reader_.feedPayload(d.route, d.pid, d.bytes);
  }
  bool changed = reader_.revision() != revision;
  if (positionKnown() && !identifiedAt_)
    identifiedAt_ = nowSeconds;
  if (result().complete() || nowSeconds - startedAt_ >= waitSeconds_) {
    finish();
    changed = true;
  }
  return changed;
}

std::string IdentifySession::reason() const {
  if (state_ != State::Finished || positionKnown())
    return {};
  if (refused_)
    return "the device gave no filter for the PIDs of the network tables (0x0000, 0x0010, 0x0011)";
  if (noNetworkInformation())
    return "no network information on this transponder";
  if (result().nitSeen)
    return "the network information names no orbital position for this transponder";
  return "no network information table came, and the original network id " +
         std::to_string(result().originalNetworkId.value_or(0)) + " has no registered position";
}

} // namespace korvane
