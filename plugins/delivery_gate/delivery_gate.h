#pragma once
// The gate between a filter's deliveries and its deletion: what lets a
// plug-in promise that once DVBDelFilter or DVBClose has returned, no
// callback of the filter is running or will run, whatever thread the card
// layer delivers on and whether or not it waits for its own threads.
//
// A delivery passes the gate only while it is open, and the gate counts the
// deliveries under way. Closing it turns new deliveries away and waits for
// those under way to end, except on a thread that is itself inside a
// delivery: that thread cannot wait for its own callback to return, so the
// close there only turns new deliveries away and the caller finishes the
// filter's deletion later, from outside any delivery.

#include <condition_variable>
#include <mutex>

namespace korvane::plugins {

class DeliveryGate {
public:
  // One delivery: passes the gate if it is open, and counts as under way
  // until it goes out of scope.
  class Pass {
  public:
    explicit Pass(DeliveryGate &gate) : gate_(gate), passed_(gate.enter()) {
      if (passed_) {
        outer_ = current();
        current() = &gate_;
      }
    }
    ~Pass() {
      if (passed_) {
        current() = outer_;
        gate_.leave();
      }
    }
    Pass(const Pass &) = delete;
    Pass &operator=(const Pass &) = delete;
    explicit operator bool() const { return passed_; }

  private:
    DeliveryGate &gate_;
    const bool passed_;
    const DeliveryGate *outer_ = nullptr;
  };

  DeliveryGate() = default;
  DeliveryGate(const DeliveryGate &) = delete;
  DeliveryGate &operator=(const DeliveryGate &) = delete;

  // Lets deliveries through. Only for a closed gate with none under way (a
  // close from outside any delivery has returned).
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
  }

  // Turns every new delivery away. Outside any delivery it then waits until
  // the deliveries under way have ended and returns true; inside one (of
  // this filter or of another) it returns false at once.
  bool close() {
    std::unique_lock<std::mutex> lock(mutex_);
    open_ = false;
    if (insideDelivery())
      return false;
    idle_.wait(lock, [this] { return running_ == 0; });
    return true;
  }

  // Whether the calling thread is inside a delivery of any gate: a callback
  // calling back into the plug-in.
  static bool insideDelivery() { return current() != nullptr; }

private:
  bool enter() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_)
      return false;
    ++running_;
    return true;
  }

  void leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--running_ == 0)
      idle_.notify_all();
  }

  // The gate whose delivery the calling thread is in, if any. One per
  // plug-in library: the plug-ins are built without unique symbols, so the
  // library that holds it can still be unloaded.
  static const DeliveryGate *&current() {
    static thread_local const DeliveryGate *gate = nullptr;
    return gate;
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  bool open_ = false;
  int running_ = 0;
};

} // namespace korvane::plugins
