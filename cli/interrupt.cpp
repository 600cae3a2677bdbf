#include "cli/interrupt.h"

#include "cli/command.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace korvane::cli {
namespace {

volatile std::sig_atomic_t interruptFlag = 0;

// Posted by the handler (sem_post may be called from one), awaited by the
// watch; a request that comes before the watch waits is kept all the same.
sem_t requested;

// Writes `text` to standard error from wherever: no buffer, no lock.
void say(const char *text, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

constexpr char kEndedLine[] = "korvane: interrupted; the command did not stop by itself and was ended\n";

extern "C" void onInterrupt(int) {
  const int saved = errno;
  if (interruptFlag != 0) {
    // A second request: no more waiting for the first.
    say(kEndedLine, sizeof kEndedLine - 1);
    ::_exit(kExitFailure);
  }
  interruptFlag = 1;
  ::sem_post(&requested);
  errno = saved;
}

// Waits for the first request, gives the command its grace to stop at its
// next step and close what it opened, and ends the process if it is still
// there: a command held up in a call that does not return (a device's, an
// open, a read) can look at the flag no more.
void watch() {
  while (::sem_wait(&requested) != 0)
    if (errno != EINTR)
      return; // no request can reach the watch: commands stop by themselves, as they would
  std::this_thread::sleep_for(std::chrono::milliseconds(kInterruptGraceMs));
  say(kEndedLine, sizeof kEndedLine - 1);
  ::_exit(kExitFailure);
}

} // namespace

void installInterruptHandler() {
  static bool installed = false;
  if (!installed) {
    installed = true;
    ::sem_init(&requested, 0, 0);
    std::thread(watch).detach();
  }
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool interrupted() { return interruptFlag != 0; }

} // namespace korvane::cli
