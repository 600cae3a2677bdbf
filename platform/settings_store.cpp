#include "platform/settings_store.h"

#include <QSettings>

namespace korvane {
namespace {

class NativeSettings final : public SettingsStore {
public:
  explicit NativeSettings(const std::string &organisation)
      : settings_(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(organisation)) {}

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
    settings_.sync();
  }

  bool contains(const std::string &name) override { return settings_.contains(QString::fromStdString(name)); }

private:
  QSettings settings_;
};

} // namespace

std::unique_ptr<SettingsStore> openNativeSettings(const std::string &organisation) {
  return std::make_unique<NativeSettings>(organisation);
}

} // namespace korvane
