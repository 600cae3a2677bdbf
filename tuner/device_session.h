#pragma once
// The device's life around its commands, as start-up and shutdown give it
// and `korvane` copies it for one command: the plug-in loaded from the
// program's Device folder and opened with DVBOpen(0); at the end, after a
// pause for the last command to settle, DVBClose; and after another pause the
// library unloaded.

#include "tuner/device_plugin.h"
#include "tuner/tuner_device.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane {

// The pause before DVBClose, and again before the library is unloaded.
inline constexpr int kDevicePauseMs = 100;

// A plain sleep of the calling thread, or what a test puts in its place.
using DevicePause = std::function<void(int ms)>;
void sleepFor(int ms);

enum class DeviceOpenResult {
  Opened,
  NotLoaded, // the library could not be loaded or bound: `reason` has the loader's words
  NotOpened, // DVBOpen(0) failed: `reason` has the plug-in's, or general words
};

struct DeviceOpening {
  DeviceOpenResult result = DeviceOpenResult::NotLoaded;
  std::string reason;
  bool ok() const { return result == DeviceOpenResult::Opened; }
};

// Loads Device/<name> from `programFolder` into `plugin` and opens it with
// DVBOpen(0). A plug-in that loads but does not open stays loaded, for
// unloadDevice (its reason is read first).
DeviceOpening openDevice(DevicePlugin &plugin, const std::string &programFolder, const std::string &name);

// After the last command: the pause, then DVBClose.
void closeDevice(DevicePlugin &plugin, const DevicePause &pause);

// After DVBClose or a failed open: the pause, then the library unloaded and
// `plugin` cleared. Nothing when no library is loaded.
void unloadDevice(DevicePlugin &plugin, const DevicePause &pause);

// One device for the life of a command: opened by open(), closed and
// unloaded, each after its pause, when the session ends.
class DeviceSession {
public:
  explicit DeviceSession(DevicePause pause = sleepFor) : pause_(std::move(pause)) {}
  ~DeviceSession();
  DeviceSession(const DeviceSession &) = delete;
  DeviceSession &operator=(const DeviceSession &) = delete;

  // Loads and opens `name`; a plug-in that does not open is unloaded again
  // at once, after the pause.
  DeviceOpening open(const std::string &programFolder, const std::string &name);

  // The opened device; only after a successful open().
  TunerDevice &device() { return *device_; }
  const DevicePlugin &plugin() const { return plugin_; }
  // The loaded library, for looking up the plug-in's optional exports.
  void *module() const { return plugin_.Module; }

private:
  DevicePause pause_;
  DevicePlugin plugin_;
  std::unique_ptr<PluginTunerDevice> device_;
};

} // namespace korvane
