#include "cli/device_session.h"

namespace korvane::cli {

std::string openCommandDevice(DeviceSession &session, const std::string &programFolder, const std::string &name) {
  const DeviceOpening opening = session.open(programFolder, name);
  switch (opening.result) {
  case DeviceOpenResult::Opened:
    return {};
  case DeviceOpenResult::NotLoaded:
    return "the device plug-in '" + name + "' could not be loaded from " + programFolder + "Device/" +
           pluginFileName(name) + ": " + opening.reason;
  case DeviceOpenResult::NotOpened:
    break;
  }
  return "the device '" + name + "' could not be opened: " + opening.reason;
}

} // namespace korvane::cli
