#pragma once
// A device plug-in loaded and opened for one command, as start-up does it:
// load from the program's Device folder, DVBOpen(0); and at the end DVBClose
// and unload, each after the 100 ms pause the window keeps.

#include "tuner/device_plugin.h"
#include "tuner/tuner_device.h"

#include <memory>
#include <string>

namespace korvane::cli {

class DeviceSession {
public:
  DeviceSession() = default;
  ~DeviceSession();
  DeviceSession(const DeviceSession &) = delete;
  DeviceSession &operator=(const DeviceSession &) = delete;

  // Loads and opens `name`; the error line when that fails, with the
  // loader's or the plug-in's reason (nothing is left loaded then).
  std::string open(const std::string &programFolder, const std::string &name);

  TunerDevice &device() { return *device_; }
  // The loaded library, for looking up the plug-in's optional exports.
  void *module() const { return plugin_.Module; }

private:
  TDevicePlugin plugin_;
  std::unique_ptr<PluginTunerDevice> device_;
  bool opened_ = false;
};

} // namespace korvane::cli
