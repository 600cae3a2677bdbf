// The window program: checks for a display, then runs the start-up sequence.

#include "app/run_window.h"
#include "app/startup.h"
#include "app/version.h"
#include "common/program_folder.h"
#include "common/user_files.h"
#include "platform/running_copy.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

bool haveDisplay() {
  auto set = [](const char *name) {
    const char *v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char **argv) {
  using namespace korvane;
  if (!haveDisplay()) {
    std::fprintf(stderr, "satellite: this program needs a graphical display, and none is set (DISPLAY is empty).\n"
                         "Run it on a desktop, or under a virtual display:\n"
                         "  xvfb-run -a build/bin/satellite\n"
                         "For the same results without a window, use build/bin/korvane.\n");
    return 1;
  }

  auto deviceSettings = openNativeSettings("Korvane");
  auto siteSettings = openNativeSettings(kBrandWord);
  // Settings that will not be kept are told here once (both stores share a
  // folder) and in the window's status bar.
  if (const std::string p = deviceSettings->problem(); !p.empty())
    std::fprintf(stderr, "satellite: %s\n", p.c_str());
  if (const std::string p = siteSettings->problem(); !p.empty() && p != deviceSettings->problem())
    std::fprintf(stderr, "satellite: %s\n", p.c_str());
  InstanceLock lock(kInstanceLockName);
  std::unique_ptr<QApplication> app;

  StartupServices services;
  services.programFolder = executableFolder();
  services.deviceSettings = deviceSettings.get();
  services.instanceLock = &lock;
  services.messages = &systemMessageBoxes();
  services.initApplication = [&] {
    app = std::make_unique<QApplication>(argc, argv);
    // The desktop entry the running window belongs to (its icon in a task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVANE_APP_ID));
  };
  services.setApplicationTitle = [](const std::string &title) {
    QApplication::setApplicationName(QString::fromStdString(title));
  };
  services.showRunningCopy = [&] { askRunningCopyToShow(lock.socketPath()); };
  services.runMainWindow = [&](DeviceOwner &device, std::optional<int> storedDevice, const DeviceStart &start) {
    AppContext context;
    context.device = &device;
    context.deviceInfo = start.info;
    context.deviceName = start.name;
    context.deviceProblem = start.problem;
    context.programFolder = services.programFolder;
    context.userFolder = userFiles(services.programFolder).userFolder;
    for (const QString &language : QLocale::system().uiLanguages())
      context.systemLanguages.push_back(language.toStdString());
    context.deviceSettings = deviceSettings.get();
    context.siteSettings = siteSettings.get();
    context.messages = services.messages;
    if (lock.held())
      context.showRequestsSocket = lock.socketPath();
    runMainWindowLoop(context, storedDevice);
    // Whatever the window's teardown stored reaches the disk now, before the
    // plug-in is unloaded (the start-up flushes the device choice itself).
    siteSettings->flush();
  };

  runStartup(services);
  return 0;
}
