#include "common/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvane {

namespace fs = std::filesystem;

namespace {

// Temporary files of ours: this prefix, a number, this suffix.
constexpr const char *kTemporaryPrefix = ".korvane-save-";
constexpr const char *kTemporarySuffix = ".tmp";

std::string systemReason(int error) { return std::generic_category().message(error); }

// Why a file of this type is not replaced; none for a regular file.
std::optional<std::string> refusalFor(fs::file_type type) {
  switch (type) {
  case fs::file_type::regular:
  case fs::file_type::not_found:
    return std::nullopt;
  case fs::file_type::directory:
    return "it is a folder";
  case fs::file_type::character:
  case fs::file_type::block:
    return "it is a device, not a file";
  case fs::file_type::fifo:
    return "it is a named pipe, not a file";
  case fs::file_type::socket:
    return "it is a socket, not a file";
  default:
    return "it is not a regular file";
  }
}

bool isOurTemporary(const std::string &name) {
  const std::string prefix = kTemporaryPrefix, suffix = kTemporarySuffix;
  return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

#ifndef _WIN32
// A save holds a lock on its temporary file from its creation until it has
// been renamed over the target; a temporary file of ours that nobody holds was
// left by a save that was killed. Those are removed. Best effort: a file that
// cannot be checked stays.
void removeStaleTemporaries(const fs::path &folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!isOurTemporary(it->path().filename().string()))
      continue;
    const fs::path path = it->path();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat held {};
    struct stat named {};
    // Only a plain file of this user, held by no save, still under its name.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlink(path.c_str());
    ::close(fd);
  }
}
#endif

// Opens a new file under an unused name beside `target`, for writing only;
// exclusive creation, so an existing file is never opened by mistake. The file
// is locked for as long as it is open, so that no other save takes it for a
// stale one.
std::FILE *createTemporary(const fs::path &target, fs::path &temporary, int &error) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    // A short name of its own, so that a target name near the length limit
    // still leaves room for it.
    temporary = target.parent_path() / (kTemporaryPrefix + std::to_string(random() % 1000000) + kTemporarySuffix);
    errno = 0;
    std::FILE *f = std::fopen(temporary.string().c_str(), "wbx");
    if (f == nullptr) {
      error = errno;
      if (error != EEXIST)
        return nullptr;
      continue;
    }
#ifndef _WIN32
    // Another save's clean-up may have found the new file between its
    // creation and the lock: then it is gone or going, and another name is
    // taken.
    struct stat held {};
    struct stat named {};
    if (::flock(::fileno(f), LOCK_EX | LOCK_NB) == 0 && ::fstat(::fileno(f), &held) == 0 &&
        ::lstat(temporary.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      return f;
    std::fclose(f);
    error = EEXIST;
    continue;
#else
    return f;
#endif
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

namespace {

// `file`, or the refusal when there is one.
Result<fs::path> unlessRefused(fs::path file, std::optional<std::string> refusal) {
  if (refusal)
    return Result<fs::path>::fail(std::move(*refusal));
  return Result<fs::path>::ok(std::move(file));
}

} // namespace

Result<fs::path> resolveSaveTarget(const fs::path &target) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(target, ec);
  if (ec && own.type() != fs::file_type::not_found)
    return Result<fs::path>::fail(ec.message());
  if (!fs::is_symlink(own))
    return unlessRefused(target, refusalFor(own.type()));
  // The file at the end of the links; the link itself stays.
  const fs::path resolved = fs::canonical(target, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) {
      std::error_code ignored;
      return Result<fs::path>::fail("it is a link to \"" + fs::read_symlink(target, ignored).string() +
                                    "\", which does not exist");
    }
    if (ec == std::errc::too_many_symbolic_link_levels)
      return Result<fs::path>::fail("it is a link in a loop of links");
    return Result<fs::path>::fail(ec.message());
  }
  const fs::file_status real = fs::status(resolved, ec);
  if (ec)
    return Result<fs::path>::fail(ec.message());
  return unlessRefused(resolved, refusalFor(real.type()));
}

Status replaceFileSafely(fs::path target, const std::string &bytes) {
  if (target.empty())
    return Status::fail("no file name");
  Result<fs::path> save = resolveSaveTarget(target);
  if (!save)
    return Status::fail(std::move(save.error));
  target = std::move(*save.value);
#ifndef _WIN32
  removeStaleTemporaries(target.parent_path());
#endif

  fs::path temporary;
  int error = 0;
  std::FILE *f = createTemporary(target, temporary, error);
  if (f == nullptr)
    return Status::fail(systemReason(error != 0 ? error : EEXIST));

  std::error_code ec;
  const fs::file_status old = fs::status(target, ec);
  const bool hadFile = !ec && fs::is_regular_file(old);
#ifndef _WIN32
  // The new file gets the old one's permissions before it holds anything, so
  // a private file is never readable by others, not even for a moment.
  if (hadFile)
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
#ifdef _WIN32
  // An open file cannot be renamed here: it is closed first.
  if (std::fclose(f) != 0 && written) {
    written = false;
    error = errno;
  }
  f = nullptr;
  if (written && hadFile)
    fs::permissions(temporary, old.permissions(), fs::perm_options::replace, ec);
#endif
  if (!written) {
    if (f != nullptr)
      std::fclose(f);
    fs::remove(temporary, ec);
    return Status::fail(systemReason(error != 0 ? error : EIO));
  }

  // Renamed while still open and locked, so that no other save's clean-up
  // takes it for a stale file; its data is on the disk already.
  fs::rename(temporary, target, ec);
  if (f != nullptr)
    std::fclose(f);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return Status::fail(ec.message());
  }
  syncFolder(target.parent_path());
  return Status::ok();
}

} // namespace korvane
