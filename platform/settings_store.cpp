#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTimer>

namespace korvane {
namespace {

// How long after the first unwritten change the file is written. Typing in a
// field changes a setting with every keystroke; each write waits for the disk,
// so the changes of a burst go to the file together, a moment later, instead
// of one write (and one wait) per keystroke.
constexpr int kWriteDelayMs = 200;

// QSettings asks for its own write of every change at the next pass of the
// event loop, ahead of the window's repaint; this one leaves the writing to
// the store below.
class QuietSettings final : public QSettings {
public:
  explicit QuietSettings(const QString &organisation)
      : QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation) {}

protected:
  bool event(QEvent *e) override { return e->type() == QEvent::UpdateRequest || QSettings::event(e); }
};

class NativeSettings final : public SettingsStore {
public:
  explicit NativeSettings(const std::string &organisation) : settings_(QString::fromStdString(organisation)) {
    writeTimer_.setSingleShot(true);
    writeTimer_.setInterval(kWriteDelayMs);
    QObject::connect(&writeTimer_, &QTimer::timeout, &writeTimer_, [this] { flush(); });
  }

  ~NativeSettings() override { flush(); }

  std::optional<int32_t> readInt(const std::string &name) override {
    const QVariant v = settings_.value(QString::fromStdString(name));
    if (!v.isValid())
      return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
      return std::nullopt;
    return static_cast<int32_t>(n);
  }

  void writeInt(const std::string &name, int32_t value) override {
    settings_.setValue(QString::fromStdString(name), value);
    dirty_ = true;
    // Without an application there is no event loop to write it later (the
    // start-up writes the device choice before the application exists).
    if (QCoreApplication::instance() == nullptr)
      flush();
    else if (!writeTimer_.isActive())
      writeTimer_.start();
  }

  bool contains(const std::string &name) override { return settings_.contains(QString::fromStdString(name)); }

  void flush() override {
    writeTimer_.stop();
    if (!dirty_)
      return;
    settings_.sync();
    // A save that failed (a full disk) is tried again at the next flush.
    dirty_ = settings_.status() != QSettings::NoError;
  }

private:
  QuietSettings settings_;
  QTimer writeTimer_;
  bool dirty_ = false;
};

} // namespace

std::unique_ptr<SettingsStore> openNativeSettings(const std::string &organisation) {
  return std::make_unique<NativeSettings>(organisation);
}

} // namespace korvane
