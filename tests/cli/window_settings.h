#pragma once
// The window's stored settings for a korvane run: written with the window's
// own settings store into a folder that the run then takes as its
// configuration folder (XDG_CONFIG_HOME), so no test reads or changes the
// user's own settings.

#include "common/settings_table.h"
#include "platform/settings_store.h"

#include <QSettings>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

using StoredValues = std::vector<std::pair<std::string, int>>;

// What the window writes at its first start: every default of its table.
inline StoredValues firstStartSettings() {
  StoredValues values;
  for (const SettingDef &s : kSiteSettings)
    values.emplace_back(s.name, s.defaultValue);
  return values;
}

// Stores `values` in `configFolder` as the window does.
inline void storeWindowSettings(const std::filesystem::path &configFolder, const StoredValues &values) {
  std::filesystem::create_directories(configFolder);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(configFolder.string()));
  const auto store = openNativeSettings(kBrandWord);
  for (const auto &[name, value] : values)
    store->writeInt(name, value);
  store->flush();
}

} // namespace korvane::test
