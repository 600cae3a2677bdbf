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

// Topics that open a page at one of its sections, each named by an anchor
// of the page (<a name="...">).
struct HelpSection {
  int topic;
  const char *file;
  const char *anchor;
};
const std::vector<HelpSection> &helpSections();

// The topics of the "?" buttons beside the "Align dish" pictures.
inline constexpr int kCompassHelpTopic = 1031;   // the compass picture
inline constexpr int kConverterHelpTopic = 1021; // turning the converter
inline constexpr int kOffsetHelpTopic = 1040;    // the offset dish and its plumb measure

// The file a topic number opens; the contents page for an unknown number.
std::string helpFileForTopic(int topic);
// The section of that file a topic opens at; empty for the page's top.
std::string helpAnchorForTopic(int topic);

// The help window over `helpFolder` (with a trailing '/'), made when first
// needed and kept for the life of the program. Esc and Ctrl+W close it.
std::unique_ptr<HelpViewer> makeHelpWindow(const std::string &helpFolder);

} // namespace korvane
