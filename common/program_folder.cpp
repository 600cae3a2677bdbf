/*
 * Gives the running executable's folder and the current directory, each ending in '/', and changes
 * the current directory. Both lookups start from a PATH_MAX buffer, double it until the answer
 * fits, and return empty on any other failure.
 */
#include "common/program_folder.h"

#include <cerrno>
#include <climits>
#include <unistd.h>
#include <vector>

namespace korvane {

std::string withTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

std::string executableFolder() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0)
      return {};
    // readlink adds no terminator and cuts a long path silently, so a result that fills the buffer
    // may be cut: only a shorter one is known whole.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<size_t>(n));
      auto slash = path.rfind('/');
      return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string currentDirectory() {
  std::vector<char> buf(PATH_MAX);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE)
      return {};
    buf.resize(buf.size() * 2);
  }
  return withTrailingSlash(buf.data());
}

bool setCurrentDirectory(const std::string &folder) { return ::chdir(folder.c_str()) == 0; }

} // namespace korvane
