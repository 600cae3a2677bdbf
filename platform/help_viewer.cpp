/*
 * Shows the program's help pages in one window, with a contents list beside a text browser.
 * helpPages is the fixed list of titles, files and topic numbers, and helpFileForTopic maps a
 * topic to its file, falling back to the contents page. The window is built on first show, and
 * choosing a row in the list loads that row's file from the help folder.
 */
#include "platform/help_viewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace korvane {

const std::vector<HelpPage> &helpPages() {
  // Titles are only marked for translation here and are translated with QObject::tr when the list
  // is filled; the contents page has topic 0.
  static const std::vector<HelpPage> pages = {
      {QT_TRANSLATE_NOOP("QObject", "Contents"), "index.html", 0},
      {QT_TRANSLATE_NOOP("QObject", "Finding your site"), "site.html", 1010},
      {QT_TRANSLATE_NOOP("QObject", "Reading the look angles"), "look_angles.html", 1020},
      {QT_TRANSLATE_NOOP("QObject", "Aligning by the sun"), "sun_alignment.html", 1030},
      {QT_TRANSLATE_NOOP("QObject", "The sun table"), "sun_table.html", 1070},
      {QT_TRANSLATE_NOOP("QObject", "Sizing an offset dish"), "offset_dish.html", 1040},
      {QT_TRANSLATE_NOOP("QObject", "Setting up a multi-feed"), "multifeed.html", 1050},
      {QT_TRANSLATE_NOOP("QObject", "Signal meter and scan"), "signal_meter.html", 1060},
  };
  return pages;
}

std::string helpFileForTopic(int topic) {
  // Topic 0, or a number no page has such as 9999, gives the first page, index.html.
  for (const auto &page : helpPages())
    if (page.topic == topic && topic != 0)
      return page.file;
  return helpPages().front().file;
}

namespace {

class HelpWindow final : public HelpViewer {
public:
  explicit HelpWindow(std::string folder) : folder_(std::move(folder)) {}

  void showContents() override { show(helpPages().front().file); }
  void showTopic(int topic) override { show(helpFileForTopic(topic)); }

private:
  void make() {
    window_ = std::make_unique<QWidget>();
    window_->setObjectName("HelpWindow");
    window_->setWindowTitle(QObject::tr("Korvane Help"));
    window_->resize(820, 600);
    auto *layout = new QHBoxLayout(window_.get());
    auto *split = new QSplitter(window_.get());
    contents_ = new QListWidget(split);
    contents_->setObjectName("HelpContents");
    for (const auto &page : helpPages())
      contents_->addItem(QObject::tr(page.title));
    browser_ = new QTextBrowser(split);
    browser_->setObjectName("HelpBrowser");
    browser_->setSearchPaths({QString::fromStdString(folder_)});
    browser_->setOpenExternalLinks(true);
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 4);
    layout->addWidget(split);
    // Rows were added in helpPages order, so a row index is also the page's index.
    QObject::connect(contents_, &QListWidget::currentRowChanged, browser_, [this](int row) {
      if (row >= 0 && row < static_cast<int>(helpPages().size()))
        load(helpPages()[static_cast<size_t>(row)].file);
    });
  }

  void load(const std::string &file) {
    // folder_ + file is plain concatenation, so the folder needs its trailing separator; a missing
    // file shows a message in the browser instead of an empty page.
    const QString path = QString::fromStdString(folder_ + file);
    if (QFileInfo::exists(path))
      browser_->setSource(QUrl::fromLocalFile(path));
    else
      browser_->setHtml(QObject::tr("<h1>Help not found</h1><p>The help page %1 is missing from the program "
                                    "folder.</p>")
                            .arg(path.toHtmlEscaped()));
  }

  void show(const std::string &file) {
    if (!window_)
      make();
    for (size_t i = 0; i < helpPages().size(); ++i)
      if (file == helpPages()[i].file) {
        // Blocking the signal keeps setCurrentRow from loading the page through currentRowChanged
        // as well as through load below.
        const QSignalBlocker block(contents_);
        contents_->setCurrentRow(static_cast<int>(i));
      }
    load(file);
    window_->show();
    // raise and activateWindow bring a window that is already open to the front.
    window_->raise();
    window_->activateWindow();
  }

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
