/*
 * Builds the program's help window around a fixed list of HTML pages that also serves as the table
 * of contents. A topic number maps to a page through the page list first and the section list
 * second, plus an optional anchor. HelpWindow creates its widgets on the first show and keeps them
 * afterward. Both the window's own page check and the browser's resource loading go through
 * readBoundedFile with the same cap. A file that is oversized or unreadable therefore shows as a
 * message or a blank instead of being read.
 */
#include "platform/widgets/help_viewer.h"

#include "common/bounded_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace korvane {

// Built once, on the first call. Its order is the row order of the contents list, which the row
// handler and show() both index into.
const std::vector<HelpPage> &helpPages() {
  static const std::vector<HelpPage> pages = {
      {QT_TRANSLATE_NOOP("QObject", "Contents"), "index.html", 0},
      {QT_TRANSLATE_NOOP("QObject", "Finding your site"), "site.html", 1010},
      {QT_TRANSLATE_NOOP("QObject", "Reading the look angles"), "look_angles.html", 1020},
      {QT_TRANSLATE_NOOP("QObject", "Aligning by the sun"), "sun_alignment.html", 1030},
      {QT_TRANSLATE_NOOP("QObject", "The sun table"), "sun_table.html", 1070},
      {QT_TRANSLATE_NOOP("QObject", "Sizing an offset dish"), "offset_dish.html", 1040},
      {QT_TRANSLATE_NOOP("QObject", "Setting up a multi-feed"), "multifeed.html", 1050},
      {QT_TRANSLATE_NOOP("QObject", "Signal meter and scan"), "signal_meter.html", 1060},
      {QT_TRANSLATE_NOOP("QObject", "Switches, single cable and motors"), "switches_motors.html", 1080},
  };
  return pages;
}

const std::vector<HelpSection> &helpSections() {
  static const std::vector<HelpSection> sections = {
      {kCompassHelpTopic, "sun_alignment.html", "compass"},
      {kConverterHelpTopic, "look_angles.html", "rotation"},
  };
  return sections;
}

// Pages are searched first, skipping topic 0, which marks pages no number leads to; then the
// sections; anything else opens the contents page. Example: 1040 gives offset_dish.html, and 1031
// gives sun_alignment.html through its section.
std::string helpFileForTopic(int topic) {
  for (const auto &page : helpPages())
    if (page.topic == topic && topic != 0)
      return page.file;
  for (const auto &section : helpSections())
    if (section.topic == topic)
      return section.file;
  return helpPages().front().file;
}

std::string helpAnchorForTopic(int topic) {
  for (const auto &section : helpSections())
    if (section.topic == topic)
      return section.anchor;
  return {};
}

namespace {

// The largest help page or picture read.
constexpr size_t kMaxHelpFileBytes = 4 * 1024 * 1024;

// A browser that reads the help's own files as every reader of the program
// folder does: a FIFO or a device in the help folder cannot hang the window,
// nor a huge file fill the memory; such a file shows as missing.
class HelpBrowser final : public QTextBrowser {
public:
  HelpBrowser(const std::string &folder, QWidget *parent)
      : QTextBrowser(parent), folder_(QUrl::fromLocalFile(QString::fromStdString(folder))) {}
  // Every page, style sheet and picture of the help lies in its folder.
  QVariant loadResource(int type, const QUrl &name) override {
    // Relative names from links and img tags resolve against the help folder; other schemes go to
    // the base class unchanged.
    const QUrl url = name.isRelative() ? folder_.resolved(name) : name;
    if (!url.isLocalFile())
      return QTextBrowser::loadResource(type, name);
    const FileRead read = readBoundedFile(QFile::encodeName(url.toLocalFile()).toStdString(), kMaxHelpFileBytes);
    // An empty QVariant makes the browser treat the resource as absent.
    if (!read.ok())
      return {};
    return QByteArray(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
  }

private:
  QUrl folder_;
};

class HelpWindow final : public HelpViewer {
public:
  explicit HelpWindow(std::string folder) : folder_(std::move(folder)) {}

  void showContents() override { show(helpPages().front().file); }
  void showTopic(int topic) override { show(helpFileForTopic(topic), helpAnchorForTopic(topic)); }

private:
  // Runs once, from show(). Every widget is a Qt child of window_, so destroying window_ frees
  // them along with whatever contents_ and browser_ point to.
  void make() {
    window_ = std::make_unique<QWidget>();
    window_->setObjectName("HelpWindow");
    window_->setWindowTitle(QObject::tr("Korvane Help"));
    // Its design size, or less on a small screen (leaving room for the title
    // bar).
    QSize size(820, 600);
    // Example: with 1366x768 available, the 820x600 design size fits; with 800x600 available, it
    // becomes 800x568.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
      size = size.boundedTo(screen->availableGeometry().size() - QSize(0, 32));
    window_->resize(size);
    auto *layout = new QHBoxLayout(window_.get());
    auto *split = new QSplitter(window_.get());
    contents_ = new QListWidget(split);
    contents_->setObjectName("HelpContents");
    for (const auto &page : helpPages())
      contents_->addItem(QObject::tr(page.title));
    browser_ = new HelpBrowser(folder_, split);
    browser_->setObjectName("HelpBrowser");
    browser_->setSearchPaths({QString::fromStdString(folder_)});
    browser_->setOpenExternalLinks(true);
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 4);
    layout->addWidget(split);
    // A click loads the page at its top. The range check ignores -1, which the list sends when its
    // selection is cleared.
    QObject::connect(contents_, &QListWidget::currentRowChanged, browser_, [this](int row) {
      if (row >= 0 && row < static_cast<int>(helpPages().size()))
        load(helpPages()[static_cast<size_t>(row)].file);
    });
    // Closed from the keyboard as a dialog is.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
      auto *close = new QShortcut(keys, window_.get());
      QObject::connect(close, &QShortcut::activated, window_.get(), &QWidget::close);
    }
  }

  void load(const std::string &file, const std::string &anchor = {}) {
    const QString path = QString::fromStdString(folder_ + file);
    // Read here only to choose the outcome. On success the browser loads the page again itself
    // through loadResource, which lets the anchor ride on the URL.
    const FileRead read = readBoundedFile(folder_ + file, kMaxHelpFileBytes);
    if (read.ok()) {
      QUrl url = QUrl::fromLocalFile(path);
      if (!anchor.empty())
        url.setFragment(QString::fromStdString(anchor));
      browser_->setSource(url);
    } else if (read.status == FileReadStatus::Missing) {
      browser_->setHtml(QObject::tr("<h1>Help not found</h1><p>The help page %1 is missing from the program "
                                    "folder.</p>")
                            .arg(path.toHtmlEscaped()));
    } else {
      browser_->setHtml(
          QString("<h1>Help not found</h1><p>%1</p>")
              .arg(QString::fromStdString(cannotReadMessage(folder_ + file, read, kMaxHelpFileBytes)).toHtmlEscaped()));
    }
  }

  // Signals are blocked while the row is selected, so the row handler does not load the page a
  // second time without the anchor. A file that is not in the contents list leaves the selection
  // unchanged.
  void show(const std::string &file, const std::string &anchor = {}) {
    if (!window_)
      make();
    for (size_t i = 0; i < helpPages().size(); ++i)
      if (file == helpPages()[i].file) {
        const QSignalBlocker block(contents_);
        contents_->setCurrentRow(static_cast<int>(i));
      }
    load(file, anchor);
    window_->show();
    window_->raise();
    window_->activateWindow();
  }

  // Must end in '/', because file names are appended to it directly.
  std::string folder_;
  std::unique_ptr<QWidget> window_;
  QListWidget *contents_ = nullptr;
  QTextBrowser *browser_ = nullptr;
};

} // namespace

std::unique_ptr<HelpViewer> makeHelpWindow(const std::string &helpFolder) {
  return std::make_unique<HelpWindow>(helpFolder);
}

} // namespace korvane
