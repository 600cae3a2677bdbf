#pragma once
// While a FileSizeLimit lives, no file of this process can grow beyond the
// given size, as on a full disk: a write beyond it fails with EFBIG instead of
// ending the process. It makes a save fail for every user, the superuser too.

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace korvane::test {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
      return; // no limit to come back to: none is set
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = std::min(bytes, saved_.rlim_max);
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (active_)
      ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  bool active() const { return active_; }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
  rlimit saved_{};
  bool active_ = false;
  void (*previous_)(int) = SIG_DFL;
};

} // namespace korvane::test
