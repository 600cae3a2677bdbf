/*
 * Turns the core session's open outcome into a Status, giving korvane's error line for each
 * failure.
 */
#include "cli/device_session.h"

namespace korvane::cli {

Status openCommandDevice(DeviceSession &session, const std::string &programFolder, const std::string &name) {
  const DeviceOpening opening = session.open(programFolder, name);
  switch (opening.result) {
  case DeviceOpenResult::Opened:
    return Status::ok();
  case DeviceOpenResult::NotLoaded:
    return Status::fail("the device plug-in '" + name + "' could not be loaded from " + programFolder + "Device/" +
                        pluginFileName(name) + ": " + opening.reason);
  case DeviceOpenResult::NotOpened:
    // Falls through to the shared line after the switch, which also answers any outcome the cases
    // do not list.
    break;
  }
  return Status::fail("the device '" + name + "' could not be opened: " + opening.reason);
}

} // namespace korvane::cli
