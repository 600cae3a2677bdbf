#pragma once
// A copy of the built program folder in a fresh temporary directory, removed
// again when the test ends. Tests run programs and plug-ins from such a copy,
// never from the build tree.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace korvane::test {

class TempFolder {
public:
  TempFolder() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("korvane-test-" + std::to_string(rd()));
      if (std::filesystem::create_directory(path_))
        break;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::filesystem::path &path() const { return path_; }
  // The path with a trailing '/'.
  std::string folder() const { return path_.string() + "/"; }

private:
  std::filesystem::path path_;
};

// A temporary copy of build/bin.
class ProgramCopy : public TempFolder {
public:
  explicit ProgramCopy(const std::string &binDir = KORVANE_BIN_DIR) {
    std::filesystem::copy(binDir, path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  }
  std::filesystem::path device() const { return path() / "Device"; }
};

inline std::string readFile(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path &p, const std::string &bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The path of a fixture plug-in built by the test suite.
inline std::filesystem::path fixturePlugin(const std::string &name) {
  return std::filesystem::path(KORVANE_FIXTURE_DIR) / (name + ".so");
}

} // namespace korvane::test
