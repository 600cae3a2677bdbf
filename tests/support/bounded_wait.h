#pragma once
// Waits that end: a test waits for a condition only up to a limit and then
// fails with a message, and a step that may block (a plug-in call waiting for
// its threads) is watched, so a fault ends the test within seconds, naming
// the step, instead of hanging until the test runner gives up.

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Whether `fd` has something to read (or its end) within `limit`; when not,
// says on standard error that `what` did not happen.
inline bool readableWithin(int fd, std::chrono::milliseconds limit, const std::string &what) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left > 0 ? left : 0));
    if (ready > 0)
      return true;
    if (ready < 0 && errno == EINTR)
      continue;
    std::fprintf(stderr, "%s did not happen within %lld ms\n", what.c_str(), static_cast<long long>(limit.count()));
    return false;
  }
}

// How a child process ended: what it wrote to a pipe until it closed it, and
// its exit status.
struct ChildEnd {
  std::string output;
  int status = -1;  // the exit status; -1 after a signal, a kill or no child
  std::string hang; // empty, or what did not happen in time
};

// Reads `outputFd` (none when -1) to its end and waits for `pid` to exit,
// both within `limit`. A child still running then is killed, and `hang`
// says so (on standard error too, for tests that look only at the status).
// Closes `outputFd`.
inline ChildEnd finishChild(pid_t pid, int outputFd, std::chrono::seconds limit) {
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto left = [&] {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return static_cast<int>(ms > 0 ? ms : 0);
  };
  if (outputFd >= 0) {
    char buffer[65536];
    for (;;) {
      pollfd p{outputFd, POLLIN, 0};
      const int ready = ::poll(&p, 1, left());
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready <= 0)
        break; // the time is up: the child is ended below
      const ssize_t n = ::read(outputFd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      end.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(outputFd);
  }
  if (pid <= 0)
    return end;
  int raw = 0;
  pid_t waited = 0;
  while ((waited = ::waitpid(pid, &raw, WNOHANG)) == 0 && left() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waited == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &raw, 0);
    end.hang = "the child process " + std::to_string(pid) + " did not end within " + std::to_string(limit.count()) +
               " s and was killed";
    std::fprintf(stderr, "%s\n", end.hang.c_str());
    return end;
  }
  end.status = waited == pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return end;
}

// A shell command's prefix that ends the command after `seconds` (status
// 124), and kills it 5 s later if it ignores that. It goes before any
// NAME=value words, which then need `env`.
inline std::string timeLimitPrefix(int seconds = 60) { return "timeout -k 5 " + std::to_string(seconds) + " "; }

// What to add to a command's error text when it ran into timeLimitPrefix's
// limit: nothing otherwise.
inline std::string timeLimitNote(int status, int seconds = 60) {
  return status == 124 ? "\n(the command did not end within " + std::to_string(seconds) + " s and was stopped)" : "";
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
