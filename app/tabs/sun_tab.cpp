/*
 * Builds the Sun tab. The left column holds the sun-shadow picture, the Print button, the time
 * zone and the list of transit days. The right column holds the editable report with its Generate,
 * Save and ? buttons. Callers push state in through setSunShadow, setZoneText, setShadowLine and
 * the transit setters. Generate pulls inputs from the setReportSource callback into the box, Save
 * writes what the box holds now, and Print paints the template with the last shadow line.
 */
#include "app/tabs/sun_tab.h"

#include "app/views/picture_files.h"
#include "app/widgets/number_edit.h"
#include "platform/widgets/help_viewer.h"
#include "platform/widgets/printing.h"
#include "printout/window_pages.h"
#include "sun/report_file.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

class QtSaveDialogs final : public SaveDialogs {
public:
  std::optional<std::string> chooseFile(QWidget *parent, const std::string &defaultName) override {
    // The dialog asks before an existing file is replaced.
    const QString file = QFileDialog::getSaveFileName(parent, QObject::tr("Save"), QString::fromStdString(defaultName),
                                                      QObject::tr("txt (*.txt)"));
    // A cancelled dialog gives an empty name, which becomes nullopt, so callers never get an empty
    // path.
    if (file.isEmpty())
      return std::nullopt;
    return file.toStdString();
  }
};

} // namespace

SaveDialogs &systemSaveDialogs() {
  // One instance, built on the first call and shared afterwards; SunTab falls back to it when
  // setSaveDialogs was given null or never called.
  static QtSaveDialogs dialogs;
  return dialogs;
}

SunTab::SunTab(AppContext &context, QWidget *parent) : QWidget(parent), context_(context) {
  setObjectName("AdvTabSheet2");

  // Created before setSunShadow runs at the end of the constructor, which needs this label to set
  // its pixmap.
  pictureLabel_ = new QLabel(this);
  pictureLabel_->setObjectName("Image3");
  pictureLabel_->setFixedSize(kPictureSize, kPictureSize);
  pictureLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  transitCaptionLabel_ = new QLabel(tr("The sun behind the satellite (next 12 months):"), this);
  transitCaptionLabel_->setObjectName("TransitCaption");
  transitSatelliteLabel_ = new QLabel(this);
  transitSatelliteLabel_->setObjectName("TransitSatellite");
  zoneLabel_ = new QLabel(this);
  zoneLabel_->setObjectName("SunZone");
  zoneLabel_->setToolTip(tr("The time zone of the times on this tab: the one in force at the site"));
  transitList_ = new QListWidget(this);
  transitList_->setObjectName("TransitList");
  // The list takes the picture's width, so the left column keeps one fixed width.
  transitList_->setFixedWidth(kPictureSize);
  transitList_->setSelectionMode(QAbstractItemView::NoSelection);
  transitCaptionLabel_->setBuddy(transitList_);

  // The report stays editable: what the box holds is what "Save" writes.
  reportEdit_ = new QPlainTextEdit(this);
  reportEdit_->setObjectName("Memo1");
  reportEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  generateButton_ = new QPushButton(tr("Generate"), this);
  generateButton_->setObjectName("Button7");
  saveButton_ = new QPushButton(tr("Save"), this);
  saveButton_->setObjectName("Button6");
  printButton_ = new QPushButton(tr("Print"), this);
  printButton_->setObjectName("Button1");
  helpButton_ = new QPushButton(tr("?"), this);
  helpButton_->setObjectName("Button11");
  helpButton_->setToolTip(tr("Help on the sun table"));

  auto *pictureColumn = new QVBoxLayout;
  pictureColumn->addWidget(pictureLabel_);
  pictureColumn->addWidget(printButton_, 0, Qt::AlignLeft);
  // The zone above the times it names, where it shows without scrolling.
  pictureColumn->addWidget(zoneLabel_);
  pictureColumn->addWidget(transitCaptionLabel_);
  pictureColumn->addWidget(transitSatelliteLabel_);
  pictureColumn->addWidget(transitList_, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(generateButton_);
  buttons->addWidget(saveButton_);
  buttons->addStretch(1);
  buttons->addWidget(helpButton_);
  auto *reportColumn = new QVBoxLayout;
  reportColumn->addWidget(reportEdit_, 1);
  reportColumn->addLayout(buttons);

  auto *layout = new QHBoxLayout(this);
  layout->addLayout(pictureColumn);
  // Only the report column stretches, so a wider window widens the report and leaves the picture
  // column as it is.
  layout->addLayout(reportColumn, 1);

  // The blank sheet until the first satellite is chosen; a plain one naming
  // the file when it is missing.
  setSunShadow(loadPicture(context_.programFolder, "blank.bmp", QSize(kPictureSize, kPictureSize)));

  connect(generateButton_, &QPushButton::clicked, this, &SunTab::onGenerateClicked);
  connect(saveButton_, &QPushButton::clicked, this, &SunTab::onSaveReportClicked);
  connect(printButton_, &QPushButton::clicked, this, &SunTab::onPrintClicked);
  connect(helpButton_, &QPushButton::clicked, this, &SunTab::onHelpClicked);
}

SunTab::~SunTab() = default;

void SunTab::setSunShadow(const QImage &picture) {
  picture_ = picture;
  pictureLabel_->setPixmap(QPixmap::fromImage(picture_));
}

void SunTab::setTransits(const std::vector<SunTransit> &days, const QString &satelliteName) {
  // The stored copy is an engaged optional, so transits() tells "no days found" (empty vector)
  // from "never set" (nullopt).
  transits_ = days;
  belowHorizon_ = false;
  transitSatelliteLabel_->setText(satelliteName);
  transitList_->clear();
  // With no days, the list gets one "none" entry and the loop adds nothing. Otherwise each day
  // gets one entry, using the number fields' decimal separator and ending in a degree sign.
  if (days.empty())
    transitList_->addItem(tr("none within 2 degrees in the next 12 months"));
  const char separator = NumberEdit::decimalSeparator();
  for (const SunTransit &day : days)
    transitList_->addItem(QString::fromStdString(sunTransitText(day, separator)) + QChar(0x00B0));
}

void SunTab::setSatelliteBelowHorizon(const QString &satelliteName) {
  // An empty but engaged vector: transits() shows no days, and belowHorizon_ records why.
  transits_ = std::vector<SunTransit>{};
  belowHorizon_ = true;
  transitSatelliteLabel_->setText(satelliteName);
  transitList_->clear();
  transitList_->addItem(tr("none: the satellite is below the horizon at this site"));
}

void SunTab::clearTransits() {
  // Returns to nullopt, the state before any setTransits.
  transits_.reset();
  belowHorizon_ = false;
  transitSatelliteLabel_->clear();
  transitList_->clear();
}

std::vector<std::string> SunTab::reportLines() const {
  const QString text = reportEdit_->toPlainText();
  std::vector<std::string> lines;
  // An empty box gives no lines at all, not one empty line.
  if (text.isEmpty())
    return lines;
  QStringList parts = text.split('\n');
  // A final line break ends the last line; it does not start another.
  if (parts.size() > 1 && parts.back().isEmpty())
    parts.removeLast();
  lines.reserve(static_cast<std::size_t>(parts.size()));
  for (const QString &line : parts)
    lines.push_back(line.toStdString());
  return lines;
}

void SunTab::onGenerateClicked() {
  // Without a source, Generate does nothing and the box keeps its text.
  if (!source_)
    return;
  const SunReport report = buildSunReport(source_());
  QStringList lines;
  for (const std::string &line : report.lines)
    lines.push_back(QString::fromStdString(line));
  // This replaces anything the user typed, and the lines are placed even when report.error is set.
  reportEdit_->setPlainText(lines.join('\n'));
  if (report.error && context_.messages != nullptr)
    context_.messages->error(*report.error, tr("Error").toStdString());
}

void SunTab::onSaveReportClicked() {
  SaveDialogs &dialogs = saveDialogs_ != nullptr ? *saveDialogs_ : systemSaveDialogs();
  const auto file = dialogs.chooseFile(this, saveName_);
  if (!file)
    return;
  // The name is remembered before writing, so the dialog offers it again next time even if the
  // write fails.
  saveName_ = *file;
  // This writes the box as edited now, not the last generated report.
  if (const Status saved = saveReportFile(*file, reportLines()); !saved && context_.messages != nullptr)
    context_.messages->error(saved.error, tr("Error").toStdString());
}

void SunTab::onPrintClicked() {
  PrintDialogs &dialogs = context_.printDialogs != nullptr ? *context_.printDialogs : systemPrintDialogs();
  // The template painted to its size on the page, not the picture enlarged.
  PageCaption caption = context_.pageCaption ? context_.pageCaption() : PageCaption{};
  caption.title = tr("Sun-shadow template").toStdString();
  const PrintResult printed =
      printPage(dialogs, this, QPageLayout::Portrait,
                [&](QPainter &page, const PageFrame &frame) { paintSunShadowPage(page, frame, caption, shadowLine_); });
  // Only a failed outcome is reported; every other outcome returns without a message.
  if (printed.outcome == PrintResult::Failed && context_.messages != nullptr)
    context_.messages->error(tr("The picture could not be printed: the printer did not take the job.").toStdString(),
                             tr("Error").toStdString());
}

void SunTab::onHelpClicked() {
  HelpViewer *help = context_.help;
  if (help == nullptr) {
    // The fallback viewer is made once, on first use, and kept in ownHelp_ for later clicks.
    if (!ownHelp_)
      ownHelp_ = makeHelpWindow(context_.programFolder + "help/");
    help = ownHelp_.get();
  }
  help->showTopic(1070);
}

void SunTab::setZoneText(const QString &zone) { zoneLabel_->setText(tr("Times in %1").arg(zone)); }

} // namespace korvane
