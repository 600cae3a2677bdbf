#pragma once
// Modal message boxes, behind one interface so tests can record them.

#include <string>

namespace korvane {

class MessageBoxes {
public:
  virtual ~MessageBoxes() = default;
  // An error box: caption, error icon, one OK button.
  virtual void error(const std::string &text, const std::string &caption) = 0;
  // An information box with an OK button.
  virtual void information(const std::string &text, const std::string &caption) = 0;
  // A plain box: the text and an OK button, no caption of its own, no icon.
  virtual void plain(const std::string &text) = 0;
  // A short warning sound (a refused key).
  virtual void beep() = 0;
};

// The real boxes, modal, owned by the application.
MessageBoxes &systemMessageBoxes();

} // namespace korvane
