#pragma once

#include "app/app_context.h"

#include <functional>
#include <optional>

namespace korvane {

class MainWindow;

// Creates the main window for the opened device, selects the stored device in
// its device list (the design selection stays when none was stored), shows it
// and runs the message loop until the window is closed. Meanwhile a second
// start of the program, asking at context.showRequestsSocket, brings the
// window to the front. `onShown` runs once
// the window is up (tests drive the window from it).
void runMainWindowLoop(const AppContext &context, std::optional<int> storedDevice,
                       const std::function<void(MainWindow &)> &onShown = {});

} // namespace korvane
