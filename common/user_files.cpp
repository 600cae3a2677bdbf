#include "common/user_files.h"

#include "common/program_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

std::string UserFiles::readable(const std::string &name) const {
  struct stat st {};
  if (userFolder != programFolder && ::lstat(writable(name).c_str(), &st) == 0)
    return writable(name);
  return programFolder + name;
}

std::string userDataFolder(const char *xdgDataHome, const char *home) {
  // A relative $XDG_DATA_HOME is to be ignored.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
    return withTrailingSlash(xdgDataHome) + "korvane/";
  if (home != nullptr && home[0] == '/')
    return withTrailingSlash(home) + ".local/share/korvane/";
  return {};
}

bool isInstalledProgramFolder(const std::string &programFolder) {
  return withTrailingSlash(programFolder).ends_with("/lib/korvane/");
}

UserFiles userFilesFor(const std::string &programFolder, const std::string &dataFolder) {
  UserFiles files{programFolder, programFolder};
  const bool writable = ::faccessat(AT_FDCWD, programFolder.c_str(), W_OK, AT_EACCESS) == 0;
  if ((isInstalledProgramFolder(programFolder) || !writable) && !dataFolder.empty())
    files.userFolder = withTrailingSlash(dataFolder);
  return files;
}

UserFiles userFiles(const std::string &programFolder) {
  const char *home = std::getenv("HOME");
  std::string homeFolder = home != nullptr ? home : "";
  if (homeFolder.empty())
    if (const passwd *pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr)
      homeFolder = pw->pw_dir;
  return userFilesFor(programFolder, userDataFolder(std::getenv("XDG_DATA_HOME"), homeFolder.c_str()));
}

Status makeUserFolder(const UserFiles &files) {
  const std::string &folder = files.userFolder;
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST)
      continue;
    return Status::fail("the folder " + part + " cannot be made: " + std::strerror(errno));
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Status::fail(folder + " is not a folder");
  return Status::ok();
}

} // namespace korvane
