#pragma once
// The program's own help: HTML pages in the help/ folder of the program
// folder, shown in a help window with a table of contents.

#include <memory>
#include <string>
#include <vector>

namespace korvane {

class HelpViewer {
public:
  virtual ~HelpViewer() = default;
  // Opens the help at its table of contents.
  virtual void showContents() = 0;
  // Opens the help at a numbered topic (then the contents stay beside it).
  virtual void showTopic(int topic) = 0;
};

struct HelpPage {
  const char *title;
  const char *file; // inside help/
  int topic;        // 0 when no number leads to it
};

// The pages of the help, in the order of the table of contents.
const std::vector<HelpPage> &helpPages();

// The file a topic number opens; the contents page for an unknown number.
std::string helpFileForTopic(int topic);

// The help window over `helpFolder` (with a trailing '/'), made when first
// needed and kept for the life of the program.
std::unique_ptr<HelpViewer> makeHelpWindow(const std::string &helpFolder);

} // namespace korvane
