#include "app/startup.h"

#include "tuner/device_names.h"
#include "tuner/device_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvane {
namespace {

// What follows either device message: what happens now and next time.
std::string fallBackNote() {
  return "\n\nThe program ends now. Its next start uses the simulated device \"" + deviceListEntry("Test") +
         "\"; choose the device again on the Tuner tab once it is ready.";
}

} // namespace

StartupOutcome runStartup(StartupServices &s, DevicePlugin &plugin) {
  // The device choice; a missing one is written as the simulated device.
  std::optional<int> stored = s.deviceSettings->readInt(kDeviceKey);
  const bool existed = stored.has_value();
  const int device = existed ? *stored : kDefaultDevice;
  if (!existed)
    s.deviceSettings->writeInt(kDeviceKey, kDefaultDevice);

  // One copy at a time; a second one brings the first to the front and ends
  // without a word. A lock that cannot be made at all (no folder for it) does
  // not keep the installer from the program: it runs unguarded and says so on
  // standard error.
  if (!s.instanceLock->acquire()) {
    if (s.instanceLock->heldElsewhere()) {
      if (s.showRunningCopy)
        s.showRunningCopy();
      return StartupOutcome::SecondCopy;
    }
    std::fprintf(stderr, "satellite: cannot make the lock file %s (%s); running without it\n",
                 s.instanceLock->path().c_str(), std::strerror(s.instanceLock->error()));
  }

  s.initApplication();

  const std::string name = pluginNameForDevice(device);
  DeviceOpening opening;
  if (name.empty())
    opening.reason = unknownDeviceReason(device);
  else
    opening = openDevice(plugin, s.programFolder, name);
  if (opening.result == DeviceOpenResult::NotLoaded) {
    const std::string why = name.empty() ? opening.reason : "Device/" + pluginFileName(name) + ": " + opening.reason;
    s.messages->error(std::string(kNotLoadedText) + ": " + why + fallBackNote(), "Error");
    // Fall back to the simulated device next time, so a bad choice or a
    // broken plug-in file never keeps the program from starting.
    s.deviceSettings->writeInt(kDeviceKey, kDefaultDevice);
    s.deviceSettings->flush();
    return StartupOutcome::NotLoaded;
  }

  StartupOutcome outcome = StartupOutcome::Ran;
  if (!opening.ok()) {
    s.messages->error(std::string(kNotOpenedText) + " \"" + deviceListEntry(name) + "\": " + opening.reason +
                          fallBackNote(),
                      "Error");
    if (s.deviceSettings->contains(kDeviceKey))
      s.deviceSettings->writeInt(kDeviceKey, kDefaultDevice);
    outcome = StartupOutcome::NotOpened;
  } else {
    s.setApplicationTitle(kApplicationTitle);
    s.runMainWindow(plugin, existed ? std::optional<int>(device) : std::nullopt);
  }

  // The choice is on the disk before the plug-in is unloaded: a broken
  // plug-in that dies while it is unloaded still leaves the fall-back behind.
  s.deviceSettings->flush();
  unloadDevice(plugin, s.sleepMs);
  return outcome;
}

} // namespace korvane
