#include "tuner/device_plugin.h"

#include "common/program_folder.h"

#include <dlfcn.h>

namespace korvane {

std::string pluginFileName(const std::string &name) {
#if defined(_WIN32)
  return name + ".dll";
#elif defined(__APPLE__)
  return name + ".dylib";
#else
  return name + ".so";
#endif
}

namespace {

template <typename F> bool bind(void *module, const char *symbol, F &slot) {
  slot = reinterpret_cast<F>(::dlsym(module, symbol));
  return slot != nullptr;
}

} // namespace

int LoadDevicePlugin(TDevicePlugin &plugin, const std::string &programFolder, const std::string &name) {
  plugin = TDevicePlugin{};
  const std::string folder = withTrailingSlash(programFolder);
  const std::string deviceFolder = folder + "Device";

  setCurrentDirectory(deviceFolder); // result ignored: a missing folder fails the load below
  // dlopen does not search the current directory, so the file is named by its
  // path in the Device folder.
  void *module = ::dlopen((deviceFolder + "/" + pluginFileName(name)).c_str(), RTLD_NOW | RTLD_LOCAL);
  setCurrentDirectory(folder);

  if (module == nullptr)
    return -1;

  TDevicePlugin bound;
  bound.Module = module;
  bool all = true;
  // Looked up in this order; every one is required, also the three the
  // program never calls.
  all &= bind(module, "DVBOpen", bound.DVBOpen);
  all &= bind(module, "DVBClose", bound.DVBClose);
  all &= bind(module, "DVBGetInfo", bound.DVBGetInfo);
  all &= bind(module, "DVBSendDiSEqC", bound.DVBSendDiSEqC);
  all &= bind(module, "DVBSetTuner", bound.DVBSetTuner);
  all &= bind(module, "DVBAddFilter", bound.DVBAddFilter);
  all &= bind(module, "DVBDelFilter", bound.DVBDelFilter);
  all &= bind(module, "DVBGetTunerStatus", bound.DVBGetTunerStatus);
  if (!all) {
    ::dlclose(module);
    return -1;
  }
  plugin = bound;
  return 0;
}

void UnloadDevicePlugin(TDevicePlugin &plugin) {
  if (plugin.Module != nullptr)
    ::dlclose(plugin.Module);
  plugin = TDevicePlugin{};
}

} // namespace korvane
