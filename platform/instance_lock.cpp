#include "platform/instance_lock.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvane {

InstanceLock::InstanceLock(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '_');
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
  path_ = folder + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool InstanceLock::acquire() {
  if (fd_ >= 0)
    return true;
  // An advisory lock on an open file: the kernel drops it with the last
  // descriptor, so a lock file left by a dead process is free again.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

} // namespace korvane
