#pragma once
// Support for the window tests: recorded message boxes, settings in a
// temporary folder, and a program folder copy.

#include "platform/message_boxes.h"
#include "platform/settings_store.h"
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
