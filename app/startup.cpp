#include "app/startup.h"

#include "tuner/device_names.h"
#include "tuner/device_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvane {
std::string deviceProblem(const std::string &name, const DeviceOpening &opening) {
  if (opening.ok())
    return {};
  if (opening.result == DeviceOpenResult::NotLoaded)
    return std::string(kNotLoadedText) + ": " +
           (name.empty() ? opening.reason : "Device/" + pluginFileName(name) + ": " + opening.reason);
  return std::string(kNotOpenedText) + " \"" + deviceListEntry(name) + "\": " + opening.reason;
}

StartupOutcome runStartup(StartupServices &s) {
  // The device choice; a missing one, or a number that names no device, is
  // written as the simulated device.
  std::optional<int> stored = s.deviceSettings->readInt(kDeviceKey);
  const bool existed = stored.has_value();
  int device = existed ? *stored : kDefaultDevice;
  if (existed && pluginNameForDevice(device).empty()) {
    std::fprintf(stderr, "satellite: %s; the simulated device is used\n", unknownDeviceReason(device).c_str());
    device = kDefaultDevice;
  }
  if (!existed || device != *stored)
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

  // A device that cannot be used does not keep the installer from the
  // angles, the sun and the sheet: the window runs without it, the Tuner tab
  // says why and offers to retry or to choose another. The choice stays, so
  // the next start tries the same card again.
  const std::string name = pluginNameForDevice(device);
  DeviceOwner owner;
  const DeviceOwnerOpening opened = owner.openAndWait(s.programFolder, name);
  const DeviceOpening &opening = opened.opening;
  const DeviceStart start{name, deviceProblem(name, opening), opened.info};
  if (!start.problem.empty())
    std::fprintf(stderr, "satellite: %s\n", start.problem.c_str());

  s.setApplicationTitle(kApplicationTitle);
  s.runMainWindow(owner, existed ? std::optional<int>(device) : std::nullopt, start);

  // The choice is on the disk before the plug-in is unloaded: a broken
  // plug-in that dies while it is unloaded still leaves it behind. The
  // owner closes and unloads it as it ends.
  s.deviceSettings->flush();
  if (opening.ok())
    return StartupOutcome::Ran;
  return opening.result == DeviceOpenResult::NotLoaded ? StartupOutcome::NotLoaded : StartupOutcome::NotOpened;
}

} // namespace korvane
