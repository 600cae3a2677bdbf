#include "platform/instance_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

std::string environment(const char *name) {
  const char *v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The user's home folder: $HOME, or the password database's entry.
std::string homeFolder() {
  std::string home = environment("HOME");
  if (home.empty()) {
    if (const passwd *pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
      home = pw->pw_dir;
  }
  return home;
}

// Creates `folder` with `mode` unless it exists as a folder; a missing parent
// is made first. True when it is a folder afterwards.
bool makeFolder(const std::string &folder, mode_t mode) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  const auto slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makeFolder(folder.substr(0, slash), 0700))
    return false;
  return ::mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}

} // namespace

InstanceLock::InstanceLock(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '_');
  const std::string runtime = environment("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime.front() == '/') {
    folder_ = runtime; // private to the user by definition
  } else {
    // No runtime folder: never a shared one such as /tmp, where another user
    // could create the lock file first and keep this user's copy from
    // starting.
    std::string cache = environment("XDG_CACHE_HOME");
    if (cache.empty() || cache.front() != '/') {
      const std::string home = homeFolder();
      cache = home.empty() ? "" : home + "/.cache";
    }
    folder_ = cache.empty() ? "" : cache + "/korvane";
    privateFolder_ = true;
  }
  path_ = folder_ + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

std::string InstanceLock::socketPath() const {
  if (folder_.empty())
    return {}; // no folder for the lock, none for its socket
  return path_.substr(0, path_.size() - std::string(".lock").size()) + ".socket";
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool InstanceLock::acquire() {
  if (fd_ >= 0)
    return true;
  if (folder_.empty()) {
    error_ = ENOENT; // no home folder to keep the lock in
    return false;
  }
  errno = 0;
  if (privateFolder_ && !makeFolder(folder_, 0700)) {
    error_ = errno != 0 ? errno : ENOTDIR;
    return false;
  }
  // An advisory lock on an open file: the kernel drops it with the last
  // descriptor, so a lock file left by a dead process is free again. A
  // symbolic link in place of the file is not followed.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno;
    ::close(fd);
    return false;
  }
  error_ = 0;
  fd_ = fd;
  return true;
}

} // namespace korvane
