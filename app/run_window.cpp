#include "app/run_window.h"

#include "app/main_window.h"
#include "app/tabs/tuner_tab.h"
#include "platform/running_copy.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>

namespace korvane {

void runMainWindowLoop(const AppContext &context, std::optional<int> storedDevice,
                       const std::function<void(MainWindow &)> &onShown) {
  MainWindow window(context);
  QComboBox *devices = window.tunerTab()->deviceList();
  if (storedDevice && *storedDevice >= 0 && *storedDevice < devices->count())
    devices->setCurrentIndex(*storedDevice);
  // A second start of the program brings this window to the front, out of
  // the task bar if it was minimised.
  ShowRequests requests;
  if (!context.showRequestsSocket.empty() && requests.listen(context.showRequestsSocket))
    QObject::connect(&requests, &ShowRequests::showRequested, &window, [&window] {
      window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
      window.show();
      window.raise();
      window.activateWindow();
    });
  // The application's own loop runs the window; its close ends it.
  QObject::connect(&window, &MainWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  // Shown, raised and asked for the focus; the window runs its first
  // activation on showing even where the desktop does not give it the focus.
  window.show();
  window.raise();
  window.activateWindow();
  if (onShown)
    QTimer::singleShot(0, &window, [&] { onShown(window); });
  QCoreApplication::exec();
}

} // namespace korvane
