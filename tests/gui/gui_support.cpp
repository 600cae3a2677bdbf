/*
 * Supports the window tests in four ways: it points user-scope native settings at a temporary
 * folder, keeps a timestamped event log, builds a main window over a device opened from a program
 * copy with recorded dialogs, and shows that window with or without activation. The WindowFixture
 * constructor opens both settings stores and runs `prepare` on the copy's device folder. It then
 * opens the device and only after that makes the window, because context() dereferences the
 * device. The destructor closes the window before it releases the device, and restart() swaps in a
 * new window on the same settings and device.
 */
#include "gui_support.h"

#include <QSettings>

#include <chrono>
#include <sstream>
#include <time.h>

namespace korvane::test {

TemporarySettings::TemporarySettings() {
  // The settings member is declared before deviceSettings and siteSettings, so this redirect is in
  // place before either store opens.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder_.path().string()));
}

TemporarySettings::~TemporarySettings() = default;

std::unique_ptr<SettingsStore> TemporarySettings::open(const std::string &organisation) const {
  return openNativeSettings(organisation);
}

void appendLog(const std::filesystem::path &log, const std::string &what) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::ofstream out(log, std::ios::app);
  // The stamp is whole milliseconds: 2 s and 345678901 ns gives 2345. It is monotonic, so stamps
  // compare only with each other, not with wall time.
  out << what << ' ' << (static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000) << '\n';
}

namespace {
std::vector<std::pair<std::string, long long>> logLines(const std::filesystem::path &log) {
  std::vector<std::pair<std::string, long long>> out;
  std::istringstream in(readFile(log));
  std::string line;
  while (std::getline(in, line)) {
    // The split is at the last space, so event text may itself contain spaces. Lines with no space
    // are skipped, and a non-numeric stamp makes stoll throw.
    auto space = line.rfind(' ');
    if (space == std::string::npos)
      continue;
    out.emplace_back(line.substr(0, space), std::stoll(line.substr(space + 1)));
  }
  return out;
}
} // namespace

std::vector<std::string> logEvents(const std::filesystem::path &log) {
  std::vector<std::string> out;
  for (auto &[what, when] : logLines(log))
    out.push_back(what);
  return out;
}

std::vector<long long> logTimes(const std::filesystem::path &log) {
  std::vector<long long> out;
  for (auto &[what, when] : logLines(log))
    out.push_back(when);
  return out;
}

} // namespace korvane::test

#include "common/program_folder.h"

#include "app/tabs/site_tab.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace korvane::test {

WindowFixture::WindowFixture(const std::string &device,
                             const std::function<void(const std::filesystem::path &)> &prepare)
    : deviceSettings(settings.open("Korvane")), siteSettings(settings.open("VelmoraTV")) {
  QApplication::setApplicationName("Velmora TV ");
  if (prepare)
    prepare(program.device());
  this->device = std::make_unique<OpenDevice>(program.folder(), device);
  window_ = makeWindow();
}

WindowFixture::~WindowFixture() {
  // Closing comes before the reset, so the window's close handling still runs while the device it
  // uses exists.
  if (window_)
    window_->close();
  window_.reset();
  device.reset();
}

OpenDevice::OpenDevice(const std::string &folder, const std::string &device)
    : opening(owner.openAndWait(folder, device)) {
  // A device that fails to open aborts the fixture with the owner's reason, rather than leaving a
  // test with a half-made window.
  if (!opening.opening.ok())
    throw std::runtime_error("the device " + device + " did not load and open: " + opening.opening.reason);
}

void OpenDevice::into(AppContext &context) {
  context.device = &owner;
  context.deviceInfo = opening.info;
}

std::optional<TuneReport> tuneAndWait(TunerTab &tab) {
  QSignalSpy finished(&tab, &TunerTab::tuneFinished);
  tab.findChild<QPushButton *>("SetTuner")->click();
  // The report is taken at once if the click emitted tuneFinished synchronously. Otherwise there
  // is none when no tune is pending, and none when 5 s pass without the signal.
  if (finished.isEmpty() && (!tab.tunePending() || !finished.wait(5000)))
    return std::nullopt;
  return finished.takeFirst().at(0).value<TuneReport>();
}

bool waitForReading(TunerTab &tab, int timeoutMs) {
  QSignalSpy readings(&tab.deviceOwner(), &DeviceOwner::reading);
  return readings.wait(timeoutMs);
}

AppContext WindowFixture::context() {
  AppContext c;
  device->into(c);
  c.programFolder = program.folder();
  c.deviceSettings = deviceSettings.get();
  c.siteSettings = siteSettings.get();
  c.messages = &messages;
  c.shell = &shell;
  c.printDialogs = &prints;
  c.pdfFiles = &prints;
  c.listFiles = &listFiles;
  c.systemLanguages = systemLanguages;
  return c;
}

std::unique_ptr<MainWindow> WindowFixture::makeWindow() {
  auto window = std::make_unique<MainWindow>(context());
  window->siteTab()->setGpsd("", 0, 0);
  return window;
}

bool PdfPrints::choosePrinter(QPrinter &printer, QWidget *) {
  // The count includes cancelled calls.
  ++asked;
  if (cancel || file.empty())
    return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file.string()));
  printer.setResolution(300);
  return true;
}

std::optional<std::string> PdfPrints::choosePdfFile(QWidget *, const std::string &suggested) {
  ++asked;
  suggestions.push_back(suggested);
  if (cancel || file.empty())
    return std::nullopt;
  return file.string();
}

namespace {

// Swallows every activation of the window it watches.
class ActivationBlocker final : public QObject {
protected:
  // Only WindowActivate is filtered out; every other event reaches the window.
  bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::WindowActivate; }
};

} // namespace

void WindowFixture::showWithoutActivation() {
  activationBlocker_ = std::make_unique<ActivationBlocker>();
  window_->installEventFilter(activationBlocker_.get());
  window_->show();
  // qWaitFor gives up after its default five seconds.
  if (!QTest::qWaitFor([this] { return window_->initialised(); }))
    throw std::runtime_error("the main window never ran its first activation");
}

void WindowFixture::show() {
  // Destroying the blocker also removes it as the window's event filter.
  activationBlocker_.reset();
  window_->show();
  window_->activateWindow();
  if (!QTest::qWaitForWindowActive(window_.get()))
    throw std::runtime_error("the main window was never activated");
}

void WindowFixture::restart() {
  // Assigning the new window destroys the closed one. Settings and device stay, as the next start
  // of the program would find them.
  window_->close();
  window_ = makeWindow();
  show();
}

} // namespace korvane::test
