/*
 * Opens a device plug-in and later takes it down, in order. openDevice loads and binds the library
 * and then calls DVBOpen(0). DeviceSession::open wraps a plug-in that opened in a
 * PluginTunerDevice, and unloads one that did not at once. The destructor drops that wrapper,
 * closes the device and unloads the library, each step after its pause.
 */
#include "tuner/device_session.h"

#include <chrono>
#include <thread>

namespace korvane {

void sleepFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

DeviceOpening openDevice(DevicePlugin &plugin, const std::string &programFolder, const std::string &name) {
  DeviceOpening opening;
  if (Status loaded = loadDevicePlugin(plugin, programFolder, name); !loaded) {
    opening.result = DeviceOpenResult::NotLoaded;
    opening.reason = std::move(loaded.error);
    return opening;
  }
  // DVBOpen returning 0 counts as a failure. The reason is read here while the library is still
  // bound, because deviceOpenFailureReason reads it through the plug-in's exports.
  if (plugin.DVBOpen(0) == 0) {
    opening.result = DeviceOpenResult::NotOpened;
    opening.reason = deviceOpenFailureReason(plugin);
    return opening;
  }
  opening.result = DeviceOpenResult::Opened;
  opening.reason.clear();
  return opening;
}

void closeDevice(DevicePlugin &plugin, const DevicePause &pause) {
  // A null DVBClose means no library is bound, so there is nothing to close.
  if (plugin.DVBClose == nullptr)
    return;
  pause(kDevicePauseMs);
  plugin.DVBClose();
}

void unloadDevice(DevicePlugin &plugin, const DevicePause &pause) {
  if (!plugin.loaded())
    return;
  pause(kDevicePauseMs);
  unloadDevicePlugin(plugin);
}

DeviceOpening DeviceSession::open(const std::string &programFolder, const std::string &name) {
  const DeviceOpening opening = openDevice(plugin_, programFolder, name);
  if (opening.ok())
    device_ = std::make_unique<PluginTunerDevice>(plugin_);
  else
    unloadDevice(plugin_, pause_);
  return opening;
}

DeviceSession::~DeviceSession() {
  if (device_) {
    // The wrapper goes before DVBClose, so it is gone by the time the plug-in closes.
    device_.reset();
    closeDevice(plugin_, pause_);
  }
  // This also runs after a failed open; unloadDevice does nothing once the library is gone.
  unloadDevice(plugin_, pause_);
}

} // namespace korvane
