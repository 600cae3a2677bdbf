#pragma once
// Waits that end: a test waits for a condition only up to a limit and then
// fails with a message, and a step that may block (a plug-in call waiting for
// its threads) is watched, so a fault ends the test within seconds, naming
// the step, instead of hanging until the test runner gives up.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::test {

// Looks at `done` every millisecond until it holds or `limit` has passed;
// whether it held.
template <typename Condition> bool waitUntil(Condition done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Watches a test's steps: each step names itself with step(); when one runs
// longer than the limit, the watchdog says which on standard error and ends
// the process with a failure (a blocked thread cannot be failed any other
// way).
class StepWatchdog {
public:
  explicit StepWatchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
  ~StepWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  StepWatchdog(const StepWatchdog &) = delete;
  StepWatchdog &operator=(const StepWatchdog &) = delete;

  // A new step begins: its time starts now.
  void step(std::string name) {
    std::lock_guard<std::mutex> lock(mutex_);
    step_ = std::move(name);
    started_ = std::chrono::steady_clock::now();
  }

private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      const auto deadline = started_ + limit_;
      if (std::chrono::steady_clock::now() >= deadline) {
        std::fprintf(stderr, "\nStep \"%s\" did not end within %lld s: the test is ended here.\n", step_.c_str(),
                     static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        std::_Exit(1);
      }
      wake_.wait_until(lock, deadline);
    }
  }

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string step_ = "set-up";
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::thread thread_; // last: starts once everything above exists
};

} // namespace korvane::test
