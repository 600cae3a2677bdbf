/*
 * Identifies the satellite by watching three PIDs after a tune. start binds each PID to a free
 * slot in a table of routes shared by the whole process. It then adds a plug-in filter whose
 * callback is the one fixed to that slot. Callbacks copy the bytes into the bound session's inbox
 * under gMutex and wake the owner once per batch. poll swaps the batch out and decides for each
 * route whether its deliveries are whole packets or bare payloads. It feeds them to the
 * StreamReader and ends the run when the result is complete or the wait runs out. reason turns the
 * outcome into words.
 */
#include "tuner/identify_session.h"

#include <charconv>
#include <mutex>
#include <utility>

namespace korvane {

// Filled by the callbacks and emptied by poll; every field is guarded by gMutex.
struct IdentifySession::Inbox {
  struct Delivery {
    int route;
    uint16_t pid;
    std::vector<uint8_t> bytes;
  };
  std::function<void()> wake;
  std::vector<Delivery> deliveries;
  // The total size of the deliveries waiting, checked against kMostWaitingBytes.
  size_t bytes = 0;
  // Set when wake has been called, so wake runs once per batch until poll clears it.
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
// Slot k is served by kCallbacks[k], so a callback knows its route from its index alone.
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
  // A delivery that would push the waiting total past 4 MiB is dropped whole.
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

// Builds the array {&routeCallback<0>, ..., &routeCallback<11>}, one callback for each slot.
template <int... K> constexpr std::array<TFilterCallback, sizeof...(K)> callbacks(std::integer_sequence<int, K...>) {
  return {&routeCallback<K>...};
}
constexpr std::array<TFilterCallback, kRoutes> kCallbacks = callbacks(std::make_integer_sequence<int, kRoutes>());

// The handle starts at 0, so deliver takes any handle until start records the real one. This
// covers a delivery that comes before addFilter returns. Returns -1 when all 12 slots are taken.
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

// "12", "0.8": seconds in as few digits as show them.
std::string secondsText(double seconds) {
  char text[32];
  // to_chars without a precision writes the shortest text that reads back as the same value: 12.0
  // gives "12".
  const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  return std::string(text, end);
}

// "0x0010".
std::string pidText(uint16_t pid) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  // Four upper-case hex digits: 0x11 gives "0x0011".
  for (int shift = 12; shift >= 0; shift -= 4)
    text += kDigits[(pid >> shift) & 0xF];
  return text;
}

// A delivery of at most one packet's payload (and less than a packet) is
// taken for a card that hands over payloads without their headers.
constexpr size_t kMostPayloadBytes = 184;

} // namespace

IdentifySession::IdentifySession(std::function<void()> wake) : inbox_(std::make_unique<Inbox>()) {
  inbox_->wake = std::move(wake);
  // One form per route slot, indexed by the route number.
  forms_.assign(kRoutes, Form::Unknown);
}

IdentifySession::~IdentifySession() { stop(); }

void IdentifySession::start(TunerDevice &device, double nowSeconds, double waitSeconds) {
  // The previous run's filters are deleted and their routes unbound first, so no callback can add
  // to the inbox being cleared below.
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
  refusedPids_.clear();
  device_ = &device;
  startedAt_ = nowSeconds;
  waitSeconds_ = waitSeconds;
  state_ = State::Identifying;
  for (const uint16_t pid : kPids) {
    const int route = bindRoute(inbox_.get(), pid);
    // Without a free slot, addFilter is never called and the PID counts as refused.
    const int32_t handle = route < 0 ? 0 : device.addFilter(pid, kCallbacks[route]);
    if (handle == 0) {
      if (route >= 0)
        unbindRoute(route);
      refusedPids_.push_back(pid);
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(gMutex);
      // From here on, deliveries carrying another handle are turned away by deliver.
      gRoutes[route].handle = handle;
    }
    filters_.push_back({route, handle});
  }
  // When all three PIDs are refused, the run finishes at once with no filters.
  if (filters_.empty())
    finish();
}

void IdentifySession::stop() {
  for (const Filter &f : filters_) {
    device_->delFilter(f.handle); // no callback of it runs once this returns
    unbindRoute(f.route);         // nor reaches the inbox, should one come late
  }
  filters_.clear();
  // A finished run keeps Finished; only a run still under way falls back to Idle.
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
    // The swap leaves the inbox empty. Clearing woken lets the next delivery wake the owner again.
    taken.swap(inbox_->deliveries);
    inbox_->bytes = 0;
    inbox_->woken = false;
  }
  // The reader's revision before and after this batch tells whether the result changed.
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
  // Recorded only at the first poll that sees the position.
  if (positionKnown() && !identifiedAt_)
    identifiedAt_ = nowSeconds;
  // The wait counts on the caller's clock: a run started at 100 with a 12 s wait ends at the poll
  // at 112 or later.
  if (result().complete() || nowSeconds - startedAt_ >= waitSeconds_) {
    finish();
    changed = true;
  }
  return changed;
}

std::string IdentifySession::reason() const {
  const ts::Identification &r = result();
  if (r.positionTenthsEast)
    return {};
  // Disagreement is reported even while the run is still under way.
  if (r.tablesDisagree()) {
    std::string named;
    const size_t n = r.disagreeingPositions.size();
    for (size_t i = 0; i < n; ++i)
      named += (i == 0 ? "" : i + 1 == n ? " and " : ", ") + ts::positionText(r.disagreeingPositions[i]);
    return "the network tables disagree: " + named;
  }
  if (state_ != State::Finished)
    return {};
  if (refusedPids_.size() == kPids.size())
    return "the device gives no filters for the network tables (PIDs 0x0000, 0x0010, 0x0011)";
  std::string why;
  const std::string damage = reader_.damage();
  // A NIT that was seen, and is whole or came without damage, simply has no position to give.
  if (r.nitSeen && (r.nitComplete || damage.empty())) {
    why = "the network information names no orbital position for this transponder";
  } else if (!damage.empty()) {
    why = damage;
  } else {
    why = "no network table within " + secondsText(waitSeconds_) + " s";
    if (r.originalNetworkId)
      why += ", and the original network id " + std::to_string(*r.originalNetworkId) + " has no registered position";
    else if (reader_.counts().bytes == 0)
      why += "; nothing came through the filters";
  }
  // Any partial refusal is added to the reason, e.g. "; the device gives no filter for PID
  // 0x0011".
  if (!refusedPids_.empty()) {
    why +=
        refusedPids_.size() == 1 ? "; the device gives no filter for PID " : "; the device gives no filters for PIDs ";
    for (size_t i = 0; i < refusedPids_.size(); ++i)
      why += (i == 0 ? "" : ", ") + pidText(refusedPids_[i]);
  }
  return why;
}

} // namespace korvane
