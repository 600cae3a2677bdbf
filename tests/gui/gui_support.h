#pragma once
// Support for the window tests: recorded message boxes, settings in a
// temporary folder, and a program folder copy.

#include "platform/settings_store.h"
#include "platform/widgets/message_boxes.h"
#include "program_copy.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

struct ShownMessage {
  std::string kind; // "error" or "information"
  std::string text;
  std::string caption;
};

// Records every box instead of showing it; nobody has to click.
class RecordingMessageBoxes final : public MessageBoxes {
public:
  void error(const std::string &text, const std::string &caption) override {
    shown.push_back({"error", text, caption});
  }
  void information(const std::string &text, const std::string &caption) override {
    shown.push_back({"information", text, caption});
  }
  void plain(const std::string &text) override { shown.push_back({"plain", text, ""}); }
  void beep() override { ++beeps; }
  std::vector<ShownMessage> shown;
  int beeps = 0;
};

// Points the native settings store at a fresh temporary folder for the life
// of the object, so tests never touch the user's own settings.
class TemporarySettings {
public:
  TemporarySettings();
  ~TemporarySettings();
  std::unique_ptr<SettingsStore> open(const std::string &organisation) const;
  const TempFolder &folder() const { return folder_; }

private:
  TempFolder folder_;
};

// Appends a line to a log file (the same file the recording fixture plug-in
// writes), with the monotonic time in milliseconds.
void appendLog(const std::filesystem::path &log, const std::string &what);

// The log's lines without their time stamps, and the stamps alone.
std::vector<std::string> logEvents(const std::filesystem::path &log);
std::vector<long long> logTimes(const std::filesystem::path &log);

} // namespace korvane::test

#include "app/main_window.h"
#include "app/tabs/tuner_tab.h"
#include "tuner/device_owner.h"
#include "platform/widgets/list_file_dialogs.h"
#include "platform/widgets/printing.h"
#include "platform/widgets/shell.h"

#include <functional>
#include <optional>

namespace korvane::test {

// A device owner with `device` opened from the program copy at `folder`, as
// start-up opens it; throws when the device does not open. The owner closes
// and unloads it when it goes, after the window or tab that used it.
struct OpenDevice {
  OpenDevice(const std::string &folder, const std::string &device);
  // The owner and what the device said of itself, into a window's context.
  void into(AppContext &context);
  DeviceOwner owner;
  DeviceOwnerOpening opening;
};

// Clicks "Set Tuner" and waits for the tune's end on the device's thread;
// none when the click handed no tune to the device.
std::optional<TuneReport> tuneAndWait(TunerTab &tab);
// Waits for the next reading the device's thread takes for the meter.
bool waitForReading(TunerTab &tab, int timeoutMs = 3000);

// Records the addresses the program asks the desktop to open.
class RecordingShell final : public Shell {
public:
  void open(const std::string &address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// Prints into a PDF file at 300 dpi and answers the installation sheet's save
// dialog with a path, instead of asking anybody. With no file set, or
// `cancel`, it answers as a cancelled dialog.
class PdfPrints final : public PrintDialogs, public PdfFileDialogs {
public:
  bool choosePrinter(QPrinter &printer, QWidget *parent) override;
  std::optional<std::string> choosePdfFile(QWidget *parent, const std::string &suggested) override;
  std::filesystem::path file;
  bool cancel = false;
  int asked = 0;
  std::vector<std::string> suggestions; // what the save dialog was offered
};

// Answers the dialog that picks a transponder list with `file` (a cancelled
// dialog when unset), instead of asking anybody.
class ListFilePicks final : public ListFileDialogs {
public:
  std::optional<std::string> chooseListFile(QWidget *, const std::string &) override {
    ++asked;
    return file;
  }
  std::optional<std::string> file;
  int asked = 0;
};

// A main window over the simulated device, loaded from a fresh program
// folder copy, with settings in a temporary folder and message boxes and the
// shell recorded. `restart()` closes it and opens a new one on the same
// settings, as the next start of the program would.
class WindowFixture {
public:
  // `prepare` runs on the copy's Device folder before the device is loaded
  // (a stand-in card's settings file, say).
  explicit WindowFixture(const std::string &device = "Test",
                         const std::function<void(const std::filesystem::path &)> &prepare = {});
  ~WindowFixture();

  MainWindow &window() { return *window_; }
  // Shows the window and waits for its first activation.
  void show();
  // Shows the window as a desktop that keeps the focus from new windows
  // would: the window is never activated. Returns once the window has run
  // its first activation all the same. A later show() lets activation through.
  void showWithoutActivation();
  void restart();
  template <typename T> T *find(const char *name) { return window_->findChild<T *>(name); }

  ProgramCopy program;
  TemporarySettings settings;
  std::unique_ptr<SettingsStore> deviceSettings;
  std::unique_ptr<SettingsStore> siteSettings;
  RecordingMessageBoxes messages;
  RecordingShell shell;
  PdfPrints prints;
  ListFilePicks listFiles;
  // The languages the window is told the system asks for; none by default.
  std::vector<std::string> systemLanguages;
  std::unique_ptr<OpenDevice> device;

private:
  AppContext context();
  // A new window, which asks gpsd only where a test tells it to: on a
  // machine that runs gpsd, Autodetect would otherwise take its fix.
  std::unique_ptr<MainWindow> makeWindow();
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QObject> activationBlocker_;
};

} // namespace korvane::test
