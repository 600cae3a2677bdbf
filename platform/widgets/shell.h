#pragma once
// The system shell: opens web and mail addresses with the user's programs.

#include <string>

namespace korvane {

class Shell {
public:
  virtual ~Shell() = default;
  // Asks the desktop to open `address` (http:, https: or mailto:). Failures
  // are not reported: the desktop tells the user itself.
  virtual void open(const std::string &address) = 0;
};

Shell &systemShell();

} // namespace korvane
