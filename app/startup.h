#pragma once
// The program's start-up and shutdown: device choice, single instance, loading
// and opening the device plug-in, the main window, and the way out.

#include "platform/instance_lock.h"
#include "platform/settings_store.h"
#include "platform/widgets/message_boxes.h"
#include "tuner/device_plugin.h"

#include <functional>
#include <optional>
#include <string>

namespace korvane {

struct StartupServices {
  std::string programFolder;               // with a trailing '/'
  SettingsStore *deviceSettings = nullptr; // the "Korvane" key, holding `device`
  InstanceLock *instanceLock = nullptr;
  MessageBoxes *messages = nullptr;
  std::function<void(int ms)> sleepMs;
  // Brings up the window toolkit.
  std::function<void()> initApplication;
  std::function<void(const std::string &title)> setApplicationTitle;
  // A second copy asks the running one to come to the front before it ends.
  std::function<void()> showRunningCopy;
  // Creates the main window for the opened device, selects `storedDevice` in
  // its device list when one was stored, and runs the message loop until the
  // window is closed (its close handler closes the device).
  std::function<void(DevicePlugin &plugin, std::optional<int> storedDevice)> runMainWindow;
};

enum class StartupOutcome {
  SecondCopy, // another copy runs: brought to the front, and this one ended silently
  NotLoaded,  // "Device DLL not loaded", and why
  NotOpened,  // "Cannot open the device", and why
  Ran,        // the window ran and was closed
};

inline constexpr const char *kDeviceKey = "device";
inline constexpr const char *kInstanceLockName = "korvaneMutex";
inline constexpr const char *kApplicationTitle = "Velmora TV ";
// The first words of the two device messages; the reason follows.
inline constexpr const char *kNotLoadedText = "Device DLL not loaded";
inline constexpr const char *kNotOpenedText = "Cannot open the device";

// Runs the whole sequence. `plugin` is unloaded again when it returns.
StartupOutcome runStartup(StartupServices &services, DevicePlugin &plugin);

} // namespace korvane
