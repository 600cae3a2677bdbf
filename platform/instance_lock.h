#pragma once
// The single-instance lock: held for the life of the process and released by
// the system when the process ends, however it ends, so a crashed copy never
// blocks the next start.

#include <cerrno>
#include <string>

namespace korvane {

class InstanceLock {
public:
  // A lock named `name` for the current user. Backslashes in the name become
  // underscores. The lock file lies in a folder only this user can write:
  // $XDG_RUNTIME_DIR, or else korvane/ in the user's cache folder
  // ($XDG_CACHE_HOME, or ~/.cache), made private (0700) when it is created.
  explicit InstanceLock(std::string name);
  ~InstanceLock();
  InstanceLock(const InstanceLock &) = delete;
  InstanceLock &operator=(const InstanceLock &) = delete;

  // True when this process now holds the lock; false when another holder has
  // it (heldElsewhere()) or the lock cannot be made (no folder or file for
  // it).
  bool acquire();
  bool heldElsewhere() const { return error_ == EWOULDBLOCK; }
  // This process holds the lock.
  bool held() const { return fd_ >= 0; }
  // Why the last acquire() failed, as an errno value (0 after success);
  // EWOULDBLOCK when another holder has the lock.
  int error() const { return error_; }
  const std::string &path() const { return path_; }
  // Where the copy holding the lock listens for a second start: beside the
  // lock file, under the same name ending in ".socket"; empty when there is
  // no folder for the lock.
  std::string socketPath() const;

private:
  std::string folder_;
  bool privateFolder_ = false; // folder_ is ours to create
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

} // namespace korvane
