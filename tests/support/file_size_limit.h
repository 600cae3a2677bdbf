#pragma once
// While a FileSizeLimit lives, no file of this process can grow beyond the
// given size, as on a full disk: a write beyond it fails with EFBIG instead of
// ending the process. It makes a save fail for every user, the superuser too.

#include <csignal>
#include <sys/resource.h>

namespace korvane::test {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

} // namespace korvane::test
