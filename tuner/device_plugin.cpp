#include "tuner/device_plugin.h"

#include "common/bounded_file.h"
#include "common/program_folder.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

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

// The loader's text for the last failure, without the file's path in front
// (the caller names the file itself).
std::string loaderError(const std::string &path) {
  const char *e = ::dlerror();
  std::string text = e != nullptr ? e : "the system's loader gave no reason";
  if (text.size() > path.size() + 2 && text.compare(0, path.size(), path) == 0 &&
      text.compare(path.size(), 2, ": ") == 0)
    text.erase(0, path.size() + 2);
  return text;
}

} // namespace

Status loadDevicePlugin(DevicePlugin &plugin, const std::string &programFolder, const std::string &name) {
  plugin = DevicePlugin{};
  const std::string folder = withTrailingSlash(programFolder);
  const std::string deviceFolder = folder + "Device";
  const std::string path = deviceFolder + "/" + pluginFileName(name);

  // The loader opens what it is given and waits there, on a named pipe for
  // ever: only a regular file is given to it. What is not there is left to
  // the loader, which says so in its words.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    setCurrentDirectory(folder);
    return Status::fail(notAFileReason(st.st_mode));
  }

  setCurrentDirectory(deviceFolder); // result ignored: a missing folder fails the load below
  ::dlerror();                       // no earlier text is taken for this load's
  // dlopen does not search the current directory, so the file is named by its
  // path in the Device folder.
  void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const std::string loadError = module == nullptr ? loaderError(path) : std::string();
  setCurrentDirectory(folder);

  if (module == nullptr)
    return Status::fail(loadError);

  DevicePlugin bound;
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
    // Named in the order of the look-ups: the first one missing.
    std::string why;
    for (const char *symbol : {"DVBOpen", "DVBClose", "DVBGetInfo", "DVBSendDiSEqC", "DVBSetTuner", "DVBAddFilter",
                               "DVBDelFilter", "DVBGetTunerStatus"}) {
      ::dlerror();
      if (::dlsym(module, symbol) == nullptr) {
        why = loaderError(path) + " (a device plug-in exports all eight DVB functions)";
        break;
      }
    }
    ::dlclose(module);
    return Status::fail(std::move(why));
  }
  ::dlerror();
  bound.DVBGetOpenError = reinterpret_cast<TDVBGetOpenError>(::dlsym(module, KV_OPEN_ERROR_EXPORT));
  plugin = bound;
  return Status::ok();
}

std::string deviceOpenFailureReason(const DevicePlugin &plugin) {
  const char *general = "the plug-in does not say why: is the card in place, and no other program using it?";
  if (plugin.DVBGetOpenError == nullptr)
    return general;
  const int32_t length = plugin.DVBGetOpenError(nullptr, 0);
  if (length <= 0)
    return general;
  // Longer than any reason a person reads: a runaway text is cut there.
  constexpr int32_t kLongest = 4096;
  std::string text(static_cast<size_t>(std::min(length, kLongest)) + 1, '\0');
  if (plugin.DVBGetOpenError(text.data(), static_cast<int32_t>(text.size())) <= 0)
    return general;
  text.resize(std::strlen(text.c_str()));
  return text.empty() ? general : text;
}

void unloadDevicePlugin(DevicePlugin &plugin) {
  if (plugin.Module != nullptr)
    ::dlclose(plugin.Module);
  plugin = DevicePlugin{};
}

} // namespace korvane
