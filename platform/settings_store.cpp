#include "platform/settings_store.h"

#include "common/bounded_file.h"
#include "common/safe_file.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

std::string text(const QString &s) { return s.toStdString(); }

// The file the native store of `organisation` keeps its values in, found
// without reading that file: a store of another name lies in the same folder.
QString settingsFileOf(const std::string &organisation) {
  const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                        QString::fromStdString(organisation + ".folder-probe"));
  return QFileInfo(probe.fileName()).absolutePath() + "/" + QString::fromStdString(organisation) + ".conf";
}

// Why the settings file must not be read (it is read whole at once, and a
// FIFO would keep the program from ever starting), or empty.
std::string refusedFileProblem(const QString &file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0)
    return {}; // missing: made at the first save
  std::string why;
  if (!S_ISREG(st.st_mode))
    why = notAFileReason(st.st_mode).substr(3); // "is a named pipe, not a file"
  else if (st.st_size > kMaxSettingsFileBytes)
    why = "is larger than " + byteSizeText(static_cast<size_t>(kMaxSettingsFileBytes));
  else
    return {};
  return "The settings file " + text(file) + " " + why +
         ": it was left alone and the defaults are used; changes are not kept";
}

// Why values could not be saved at `file`, or empty. A save writes a new file
// beside the old one and renames it over it, so the folder must take new
// files; a missing folder is made in the nearest one that exists.
std::string unwritableProblem(const QString &file) {
  const auto refused = [](const QString &path, int mode) {
    return ::access(QFile::encodeName(path).constData(), mode) != 0 ? errno : 0;
  };
  if (QFileInfo::exists(file))
    if (const int e = refused(file, W_OK))
      return "The settings file " + text(file) + " cannot be written (" + std::generic_category().message(e) +
             "): changes are not kept";
  QString folder = QFileInfo(file).absolutePath();
  while (!QFileInfo::exists(folder)) {
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder)
      break;
    folder = parent;
  }
  if (const int e = refused(folder, W_OK | X_OK))
    return "The settings folder " + text(folder) + " cannot be written (" + std::generic_category().message(e) +
           "): changes are not kept";
  return {};
}

class NativeSettings final : public SettingsStore {
public:
  NativeSettings(const std::string &organisation, std::string problem)
      : settings_(QString::fromStdString(organisation)), problem_(std::move(problem)) {
    writeTimer_.setSingleShot(true);
    writeTimer_.setInterval(kWriteDelayMs);
    QObject::connect(&writeTimer_, &QTimer::timeout, &writeTimer_, [this] { flush(); });
  }

  ~NativeSettings() override { flush(); }

  std::optional<int32_t> readInt(const std::string &name) override {
    QVariant v;
    if (const auto held = unsaved_.find(name); held != unsaved_.end())
      v = held->second;
    else
      v = settings_.value(QString::fromStdString(name));
    if (!v.isValid())
      return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
      return std::nullopt;
    return static_cast<int32_t>(n);
  }

  void writeInt(const std::string &name, int32_t value) override { write(name, value); }

  std::optional<std::string> readText(const std::string &name) override {
    if (const auto held = unsaved_.find(name); held != unsaved_.end())
      return held->second.toString().toStdString();
    const QVariant v = settings_.value(QString::fromStdString(name));
    if (!v.isValid())
      return std::nullopt;
    return v.toString().toStdString();
  }

  void writeText(const std::string &name, const std::string &value) override {
    write(name, QString::fromStdString(value));
  }

  void write(const std::string &name, const QVariant &value) {
    // A value the file may not take is held here: given to the settings
    // object, it would be written out at the latest when the object closes.
    if (refused())
      unsaved_[name] = value;
    else
      settings_.setValue(QString::fromStdString(name), value);
    dirty_ = true;
    // Without an application there is no event loop to write it later (the
    // start-up writes the device choice before the application exists).
    if (QCoreApplication::instance() == nullptr)
      flush();
    else if (!writeTimer_.isActive())
      writeTimer_.start();
  }

  bool contains(const std::string &name) override {
    return unsaved_.count(name) != 0 || settings_.contains(QString::fromStdString(name));
  }

  void flush() override {
    writeTimer_.stop();
    if (!dirty_ || refused())
      return;
    for (const auto &[name, value] : unsaved_)
      settings_.setValue(QString::fromStdString(name), value);
    unsaved_.clear();
    settings_.sync();
    // A save that failed (a full disk) is tried again at the next flush.
    dirty_ = settings_.status() != QSettings::NoError;
    if (dirty_ && problem_.empty())
      problem_ = "The settings could not be saved to " + text(settings_.fileName()) + ": changes are not kept yet";
  }

  std::string problem() const override { return problem_; }

private:
  // The settings file is saved as every file of the program is: a symbolic
  // link is followed to the file it names, and a device, a pipe, a folder or
  // a dangling link in its place is not replaced (the settings object would
  // put a regular file there). Said once on standard error; the values are
  // kept in memory and saved once the file's place takes them again.
  bool refused() {
    const Result<std::filesystem::path> target = resolveSaveTarget(settings_.fileName().toStdString());
    if (!target && !refusalShown_) {
      refusalShown_ = true;
      // Before the application exists it has no name yet.
      const QString program = QCoreApplication::applicationName();
      std::fprintf(stderr, "%s%sthe settings are not saved to %s: %s\n", qPrintable(program),
                   program.isEmpty() ? "" : ": ", qPrintable(settings_.fileName()), target.error.c_str());
    }
    return !target;
  }

  QuietSettings settings_;
  std::map<std::string, QVariant> unsaved_; // written while the file was refused
  bool refusalShown_ = false;
  QTimer writeTimer_;
  bool dirty_ = false;
  std::string problem_;
};

// The store of a settings file that was not read: the values live as long
// as the program runs.
class UnkeptSettings final : public SettingsStore {
public:
  explicit UnkeptSettings(std::string problem) : problem_(std::move(problem)) {}
  std::optional<int32_t> readInt(const std::string &name) override {
    const auto found = values_.find(name);
    return found == values_.end() ? std::nullopt : std::optional<int32_t>(found->second);
  }
  void writeInt(const std::string &name, int32_t value) override { values_[name] = value; }
  std::optional<std::string> readText(const std::string &name) override {
    const auto found = texts_.find(name);
    return found == texts_.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  void writeText(const std::string &name, const std::string &value) override { texts_[name] = value; }
  bool contains(const std::string &name) override { return values_.count(name) != 0 || texts_.count(name) != 0; }
  void flush() override {}
  std::string problem() const override { return problem_; }

private:
  std::map<std::string, int32_t> values_;
  std::map<std::string, std::string> texts_;
  std::string problem_;
};

} // namespace

std::unique_ptr<SettingsStore> openNativeSettings(const std::string &organisation) {
  const QString file = settingsFileOf(organisation);
  if (std::string refused = refusedFileProblem(file); !refused.empty())
    return std::make_unique<UnkeptSettings>(std::move(refused));
  return std::make_unique<NativeSettings>(organisation, unwritableProblem(file));
}

} // namespace korvane
