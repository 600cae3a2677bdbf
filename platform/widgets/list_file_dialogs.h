#pragma once
// The dialog that picks the transponder list of another program to import,
// behind an interface so that a test can answer it.

#include <optional>
#include <string>

class QWidget;

namespace korvane {

class ListFileDialogs {
public:
  virtual ~ListFileDialogs() = default;
  // Offers the lists in `folder` first; the chosen file (UTF-8), or nothing
  // when the user cancels.
  virtual std::optional<std::string> chooseListFile(QWidget *parent, const std::string &folder) = 0;
};

ListFileDialogs &systemListFileDialogs();

} // namespace korvane
