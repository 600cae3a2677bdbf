#pragma once
// Binding of the device plug-in: the loaded library and its eight entry
// points, filled once at start-up.

#include "common/result.h"
#include "device_api.h"

#include <string>

namespace korvane {

// The loaded plug-in. When loadDevicePlugin has returned 0, Module and all
// eight entry points are non-null until unloadDevicePlugin; DVBGetOpenError,
// an export a plug-in may offer beside them, is null where it does not.
struct DevicePlugin {
  void *Module = nullptr;
  TDVBOpen DVBOpen = nullptr;
  TDVBClose DVBClose = nullptr;
  TDVBGetInfo DVBGetInfo = nullptr;
  TDVBSendDiSEqC DVBSendDiSEqC = nullptr;
  TDVBSetTuner DVBSetTuner = nullptr;
  TDVBAddFilter DVBAddFilter = nullptr;
  TDVBDelFilter DVBDelFilter = nullptr;
  TDVBGetTunerStatus DVBGetTunerStatus = nullptr;
  TDVBGetOpenError DVBGetOpenError = nullptr; // optional

  bool loaded() const { return Module != nullptr; }
};

// The file name of a plug-in: its name with the platform's library suffix.
std::string pluginFileName(const std::string &name);

// Loads Device/<name><suffix> from programFolder and binds the eight exports.
// The Device folder is the current directory while the library loads (its own
// start-up code and its file look-ups see it); afterwards the program folder
// is the current directory, on every path. Succeeds when loaded and bound;
// fails when the file is missing or not loadable, or any export is missing
// (the library is then unloaded again and `plugin` left empty), with the
// loader's own words for it ("libttdvbacc.so: cannot open shared object file:
// No such file or directory", "undefined symbol: DVBGetInfo"), without the
// plug-in's path in front.
Status loadDevicePlugin(DevicePlugin &plugin, const std::string &programFolder, const std::string &name);

// Why the plug-in's last DVBOpen failed: in its own words where it offers
// DVBGetOpenError and has a reason, otherwise in general words (an older
// plug-in does not say).
std::string deviceOpenFailureReason(const DevicePlugin &plugin);

// Releases the library and clears the record.
void unloadDevicePlugin(DevicePlugin &plugin);

} // namespace korvane
