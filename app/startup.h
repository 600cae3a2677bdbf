#pragma once
// The program's start-up and shutdown: device choice, single instance, loading
// and opening the device plug-in, the main window, and the way out.

#include "platform/instance_lock.h"
#include "platform/settings_store.h"
#include "platform/widgets/message_boxes.h"
#include "tuner/device_owner.h"
#include "tuner/device_session.h"

#include <functional>
#include <optional>
#include <string>

namespace korvane {

// The device the window starts with: its plug-in's name, and why it could
// not be used (empty when it is open).
struct DeviceStart {
  std::string name;
  std::string problem;
  // What the device said of itself (DVBGetInfo), when its plug-in loaded.
  std::optional<TDeviceInfo> info;
};

struct StartupServices {
  std::string programFolder;               // with a trailing '/'
  SettingsStore *deviceSettings = nullptr; // the "Korvane" key, holding `device`
  InstanceLock *instanceLock = nullptr;
  MessageBoxes *messages = nullptr;
  // Brings up the window toolkit.
  std::function<void()> initApplication;
  std::function<void(const std::string &title)> setApplicationTitle;
  // A second copy asks the running one to come to the front before it ends.
  std::function<void()> showRunningCopy;
  // Creates the main window for the device's owner (its device opened, or
  // none, for the reason `start` gives), selects `storedDevice` in its device
  // list when one was stored, and runs the message loop until the window is
  // closed (its close handler closes the device if it is open).
  std::function<void(DeviceOwner &device, std::optional<int> storedDevice, const DeviceStart &start)> runMainWindow;
};

enum class StartupOutcome {
  SecondCopy, // another copy runs: brought to the front, and this one ended silently
  NotLoaded,  // the window ran without a device: "Device DLL not loaded", and why
  NotOpened,  // the window ran without a device: "Cannot open the device", and why
  Ran,        // the window ran with its device and was closed
};

inline constexpr const char *kDeviceKey = "device";
inline constexpr const char *kInstanceLockName = "korvaneMutex";
inline constexpr const char *kApplicationTitle = "Velmora TV ";
// The first words of the two device messages; the reason follows.
inline constexpr const char *kNotLoadedText = "Device DLL not loaded";
inline constexpr const char *kNotOpenedText = "Cannot open the device";

// Why a device cannot be used, in the words the Tuner tab shows: "Device DLL
// not loaded: Device/<file>: <the loader's words>" or "Cannot open the device
// "<entry>": <the plug-in's words>"; empty when it opened. `name` empty: the
// stored number names no device, which `reason` says.
std::string deviceProblem(const std::string &name, const DeviceOpening &opening);

// Runs the whole sequence. The device, opened by an owner on a thread of its
// own, is closed and unloaded again when it returns.
StartupOutcome runStartup(StartupServices &services);

} // namespace korvane
