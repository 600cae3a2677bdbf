#include "common/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvane {

namespace fs = std::filesystem;

namespace {

std::string systemReason(int error) { return std::generic_category().message(error); }

// Opens a new file under an unused name beside `target`, for writing only;
// exclusive creation, so an existing file is never opened by mistake.
std::FILE *createTemporary(const fs::path &target, fs::path &temporary, int &error) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    // A short name of its own, so that a target name near the length limit
    // still leaves room for it.
    temporary = target.parent_path() / (".korvane-save-" + std::to_string(random() % 1000000) + ".tmp");
    errno = 0;
    if (std::FILE *f = std::fopen(temporary.string().c_str(), "wbx"))
      return f;
    error = errno;
    if (error != EEXIST)
      return nullptr;
  }
  return nullptr;
}

// Makes the file's data reach the disk before the file is renamed over the
// old one: otherwise, after a crash or a pulled drive, the rename can be on the
// disk before the data and the old file is replaced by an empty one.
bool syncFile(std::FILE *f) {
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return ::fsync(::fileno(f)) == 0;
#endif
}

// Makes the rename itself reach the disk. The file is in place whatever
// this gives (some file systems cannot sync a folder), so it is best effort.
void syncFolder([[maybe_unused]] const fs::path &folder) {
#ifndef _WIN32
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
#endif
}

} // namespace

std::optional<std::string> replaceFileSafely(fs::path target, const std::string &bytes) {
  if (target.empty())
    return "no file name";
  std::error_code ec;
  // Replace the file a link points to, not the link.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec)
      return ec.message();
    target = resolved;
  }
  if (fs::is_directory(target, ec))
    return "it is a folder";

  fs::path temporary;
  int error = 0;
  std::FILE *f = createTemporary(target, temporary, error);
  if (f == nullptr)
    return systemReason(error != 0 ? error : EEXIST);

#ifndef _WIN32
  // The new file gets the old one's permissions before it holds anything, so
  // a private file is never readable by others, not even for a moment.
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::is_regular_file(old))
    ::fchmod(::fileno(f), static_cast<mode_t>(old.permissions()));
#endif
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!written)
    error = errno;
  if (std::fflush(f) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && !syncFile(f)) {
    written = false;
    error = errno;
  }
  if (std::fclose(f) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    fs::remove(temporary, ec);
    return systemReason(error != 0 ? error : EIO);
  }

#ifdef _WIN32
  // Keep the permissions of the file being replaced.
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::is_regular_file(old))
    fs::permissions(temporary, old.permissions(), fs::perm_options::replace, ec);
#endif

  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return ec.message();
  }
  syncFolder(target.parent_path());
  return std::nullopt;
}

} // namespace korvane
