#pragma once
// What the main window is given by start-up: the opened device and the
// platform services it reaches through interfaces.

#include "platform/message_boxes.h"
#include "platform/settings_store.h"
#include "tuner/device_plugin.h"

#include <functional>
#include <string>

namespace korvane {

struct AppContext {
  TDevicePlugin *plugin = nullptr;     // bound and opened for the window's whole life
  std::string programFolder;           // with a trailing '/'
  SettingsStore *deviceSettings = nullptr; // "Korvane": `device`
  SettingsStore *siteSettings = nullptr;   // "VelmoraTV": site, dish, selection
  MessageBoxes *messages = nullptr;
  std::function<void(int ms)> sleepMs;
};

} // namespace korvane
