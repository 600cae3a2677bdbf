#include "cli/device_session.h"

#include <chrono>
#include <thread>

namespace korvane::cli {
namespace {

constexpr auto kShutdownPause = std::chrono::milliseconds(100);

} // namespace

std::string DeviceSession::open(const std::string &programFolder, const std::string &name) {
  std::string why;
  if (LoadDevicePlugin(plugin_, programFolder, name, &why) != 0)
    return "the device plug-in '" + name + "' could not be loaded from " + programFolder + "Device/" +
           pluginFileName(name) + ": " + why;
  if (plugin_.DVBOpen(0) == 0) {
    why = DeviceOpenFailureReason(plugin_);
    std::this_thread::sleep_for(kShutdownPause);
    UnloadDevicePlugin(plugin_);
    return "the device '" + name + "' could not be opened: " + why;
  }
  opened_ = true;
  device_ = std::make_unique<PluginTunerDevice>(plugin_);
  return {};
}

DeviceSession::~DeviceSession() {
  if (!plugin_.loaded())
    return;
  device_.reset();
  if (opened_) {
    std::this_thread::sleep_for(kShutdownPause);
    plugin_.DVBClose();
  }
  std::this_thread::sleep_for(kShutdownPause);
  UnloadDevicePlugin(plugin_);
}

} // namespace korvane::cli
