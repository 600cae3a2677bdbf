#pragma once
// Persisted settings: 32-bit integers (and a few texts) under a settings key. The program uses
// two keys, "Korvane" (the device choice) and "VelmoraTV" (site, dish and
// selection).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvane {

class SettingsStore {
public:
  virtual ~SettingsStore() = default;
  // The value, or nothing when it is missing or not an integer.
  virtual std::optional<int32_t> readInt(const std::string &name) = 0;
  virtual void writeInt(const std::string &name, int32_t value) = 0;
  // A text value (the site's zone name), or nothing when it is missing.
  virtual std::optional<std::string> readText(const std::string &name) = 0;
  virtual void writeText(const std::string &name, const std::string &value) = 0;
  virtual bool contains(const std::string &name) = 0;
  // Puts every written value on disk now.
  virtual void flush() = 0;
  // Why the values will not be kept (the settings file was refused, its
  // folder cannot be written, a save failed), naming the file or folder;
  // empty while they are kept.
  virtual std::string problem() const { return {}; }
};

// The largest settings file read: the program's hold a few lines each.
inline constexpr long long kMaxSettingsFileBytes = 1024 * 1024;

// The settings of one organisation in the system's native store (on Linux
// ~/.config/<organisation>.conf). A written value reads back at once; it
// reaches the file a moment later (the writes of a burst of typing together,
// from the event loop), on flush() and when the store closes, and at once
// while no application exists.
// A settings file that is not a regular file (a FIFO would hang the start) or
// is larger than kMaxSettingsFileBytes is not read: the store then starts
// empty, so the defaults are used, keeps what is written in memory only and
// leaves the file alone; problem() says so. A folder the settings cannot be
// written to is told by problem() as well.
std::unique_ptr<SettingsStore> openNativeSettings(const std::string &organisation);

} // namespace korvane
