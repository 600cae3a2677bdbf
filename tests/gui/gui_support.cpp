#include "gui_support.h"

#include <QSettings>

#include <chrono>
#include <sstream>
#include <time.h>

namespace korvane::test {

TemporarySettings::TemporarySettings() {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder_.path().string()));
}

TemporarySettings::~TemporarySettings() = default;

std::unique_ptr<SettingsStore> TemporarySettings::open(const std::string &organisation) const {
  return openNativeSettings(organisation);
}

void appendLog(const std::filesystem::path &log, const std::string &what) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::ofstream out(log, std::ios::app);
  out << what << ' ' << (static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000) << '\n';
}

namespace {
std::vector<std::pair<std::string, long long>> logLines(const std::filesystem::path &log) {
  std::vector<std::pair<std::string, long long>> out;
  std::istringstream in(readFile(log));
  std::string line;
  while (std::getline(in, line)) {
    auto space = line.rfind(' ');
    if (space == std::string::npos)
      continue;
    out.emplace_back(line.substr(0, space), std::stoll(line.substr(space + 1)));
  }
  return out;
}
} // namespace

std::vector<std::string> logEvents(const std::filesystem::path &log) {
  std::vector<std::string> out;
  for (auto &[what, when] : logLines(log))
    out.push_back(what);
  return out;
}

std::vector<long long> logTimes(const std::filesystem::path &log) {
  std::vector<long long> out;
  for (auto &[what, when] : logLines(log))
    out.push_back(when);
  return out;
}

} // namespace korvane::test
