#pragma once
// What the main window is given by start-up: the opened device and the
// platform services it reaches through interfaces.

#include "common/user_files.h"
#include "platform/settings_store.h"
#include "platform/widgets/help_viewer.h"
#include "platform/widgets/list_file_dialogs.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/printing.h"
#include "platform/widgets/shell.h"
#include "printout/page_caption.h"
#include "sun/system_zone.h"
#include "tuner/device_owner.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct AppContext {
  // The owner of the device plug-in, on its own thread, for the window's
  // whole life: the device opened at start-up, or none when it could not be
  // used for the reason `deviceProblem` gives. The Tuner tab closes, changes
  // and reopens it.
  DeviceOwner *device = nullptr;
  // What the device opened at start-up said of itself (DVBGetInfo).
  std::optional<TDeviceInfo> deviceInfo;
  std::string deviceName;    // its plug-in's name; empty when not known
  std::string deviceProblem; // empty when it is open
  std::string programFolder; // with a trailing '/'
  // Where the user's own files are kept (see UserFiles); empty for the
  // program folder.
  std::string userFolder;
  // The languages the system's user interface asks for, first the first
  // choice ("ru-RU", "ru"); the window follows the first that has a
  // translation.
  std::vector<std::string> systemLanguages;
  SettingsStore *deviceSettings = nullptr; // "Korvane": `device`
  SettingsStore *siteSettings = nullptr;   // "VelmoraTV": site, dish, selection
  MessageBoxes *messages = nullptr;
  Shell *shell = nullptr;               // the system shell unless a test records it
  HelpViewer *help = nullptr;           // the window's own help window when null
  PrintDialogs *printDialogs = nullptr; // the system print dialog when null
  PdfFileDialogs *pdfFiles = nullptr;   // the system save dialog when null
  ListFileDialogs *listFiles = nullptr; // the system open dialog when null
  // The caption of a print: the chosen satellite, the site and the moment
  // the window shows; set by the main window. A print adds its title.
  std::function<PageCaption()> pageCaption;
  // The computer's clock and zone; the real ones when empty. Every part of
  // the window that needs "now" reads it here (tests set a fixed moment).
  std::function<SystemClockReading()> readClock;
  // Where a second start asks this copy to come to the front; empty for
  // nowhere (no lock held).
  std::string showRequestsSocket;

  SystemClockReading now() const { return readClock ? readClock() : readSystemClock(); }
  UserFiles userFiles() const { return {programFolder, userFolder.empty() ? programFolder : userFolder}; }
};

} // namespace korvane
