/*
 * The MultiFeed tab's form sits beside a fixed 600 by 400 dish picture, and its code draws
 * converter marks and their labels onto `image_`, which `showPicture` copies into the picture
 * label after each change. "Calculate" checks the two chosen rows and both numbers, asks
 * `multiFeedPicture` for marks, texts and places, paints them and adds one caption line to
 * `printedFeeds_`. `drawLabel` records every written text in `texts_` so that later texts avoid
 * it. "Clear" reloads the picture and empties `texts_` and `printedFeeds_`, so both describe only
 * what was drawn since the last load; "Print" hands `image_` and those lines to the page painter.
 */
#include "app/tabs/multifeed_tab.h"

#include "app/views/multifeed_picture.h"
#include "app/views/picture_files.h"
#include "app/widgets/number_edit.h"
#include "common/numbers.h"
#include "geometry/satellite_catalogue.h"
#include "platform/widgets/printing.h"
#include "printout/window_pages.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace korvane {
namespace {

// The picture label has this fixed size and the loaded picture is asked for it, while label
// placement is bounded by the loaded image's own width and height.
constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 400;
constexpr const char *kDishPictureFile = "tarelbig.bmp";

// The canvas a drawing starts with: a one-pixel black pen, a solid white
// brush, the default font, and text written on a filled background.
void preparePainter(QPainter &painter) {
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.setFont(QFont());
  painter.setBackground(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
}

QString notANumber(const std::string &text) {
  // Shows the field's text as typed, quoted, so the user sees what failed to read as a number.
  return QObject::tr("'%1' is not a valid floating point value").arg(QString::fromStdString(text));
}

} // namespace

MultiFeedTab::MultiFeedTab(AppContext &context, const SatelliteCatalogue &catalogue, QWidget *parent)
    : QWidget(parent), context_(context), catalogue_(catalogue) {
  setObjectName("AdvTabSheet4");

  focusEdit_ = new NumberEdit("NxSpinEdit8", 560, this);
  centreList_ = new QComboBox(this);
  centreList_->setObjectName("NxComboBox4");
  feedList_ = new QComboBox(this);
  feedList_->setObjectName("NxComboBox5");
  converterEdit_ = new NumberEdit("NxSpinEdit9", 60, this);
  calculateButton_ = new QPushButton(tr("Calculate"), this);
  calculateButton_->setObjectName("Button12");
  horizontalOffsetLabel_ = new QLabel("0", this);
  horizontalOffsetLabel_->setObjectName("Label28");
  verticalOffsetLabel_ = new QLabel("0", this);
  verticalOffsetLabel_->setObjectName("Label44");
  printButton_ = new QPushButton(tr("Print"), this);
  printButton_->setObjectName("Button13");
  clearButton_ = new QPushButton(tr("Clear"), this);
  clearButton_->setObjectName("Button14");
  pictureLabel_ = new QLabel(this);
  pictureLabel_->setObjectName("Image5");
  pictureLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pictureLabel_->setFixedSize(kPictureWidth, kPictureHeight);

  // One entry per row in identity order: the list index is the row.
  for (const SatelliteEntry &row : catalogue_.rows()) {
    const QString label = QString::fromStdString(displayLabel(row));
    centreList_->addItem(label, row.id);
    feedList_->addItem(label, row.id);
  }
  // A narrow list cuts a long name: its tip holds the whole label.
  for (QComboBox *list : {centreList_, feedList_}) {
    for (int i = 0; i < list->count(); ++i)
      list->setItemData(i, list->itemText(i), Qt::ToolTipRole);
    connect(list, &QComboBox::currentIndexChanged, list, [list] { list->setToolTip(list->currentText()); });
  }
  // Neither list starts with a choice, so `chosenRow` gives no row and "Calculate" asks for a
  // satellite until both are chosen.
  centreList_->setCurrentIndex(-1);
  feedList_->setCurrentIndex(-1);

  auto *fields = new QGridLayout;
  int line = 0;
  // `line` is captured by reference: each call puts the caption in column 0 and the field in
  // column 1 of the next row, and the buttons below take whole rows through `line++`.
  const auto addRow = [&](const QString &caption, QWidget *field) {
    fields->addWidget(new QLabel(caption, this), line, 0);
    fields->addWidget(field, line, 1);
    ++line;
  };
  addRow(tr("Focus (mm):"), focusEdit_);
  addRow(tr("Center:"), centreList_);
  addRow(tr("Feed:"), feedList_);
  addRow(tr("Converter (mm):"), converterEdit_);
  fields->addWidget(calculateButton_, line++, 0, 1, 2);
  addRow(tr("X (mm):"), horizontalOffsetLabel_);
  addRow(tr("Y (mm):"), verticalOffsetLabel_);
  fields->addWidget(printButton_, line++, 0, 1, 2);
  fields->addWidget(clearButton_, line++, 0, 1, 2);

  auto *panel = new QVBoxLayout;
  panel->addLayout(fields);
  panel->addStretch();
  // The drawing is the dish's face, seen from in front of it.
  auto *viewpoint = new QLabel(tr("The dish seen from the front, facing its face: what is drawn on the left sits "
                                  "on the right as seen from behind the dish."),
                               this);
  viewpoint->setObjectName("LabelViewpoint");
  viewpoint->setWordWrap(true);
  viewpoint->setMaximumWidth(kPictureWidth);
  note_ = new QLabel(this);
  note_->setObjectName("LabelPictureNote");
  note_->setWordWrap(true);
  note_->setMaximumWidth(kPictureWidth);
  note_->hide();
  auto *pictureColumn = new QVBoxLayout;
  pictureColumn->addWidget(pictureLabel_);
  pictureColumn->addWidget(note_);
  pictureColumn->addWidget(viewpoint);
  pictureColumn->addStretch();
  auto *layout = new QHBoxLayout(this);
  layout->addLayout(panel);
  layout->addLayout(pictureColumn, 1);

  connect(calculateButton_, &QPushButton::clicked, this, &MultiFeedTab::onCalculateClicked);
  connect(printButton_, &QPushButton::clicked, this, &MultiFeedTab::onPrintClicked);
  connect(clearButton_, &QPushButton::clicked, this, &MultiFeedTab::onClearClicked);

  // The bare picture is shown at construction; the central mark appears only through
  // `drawCentreMark` or "Clear".
  image_ = loadDishPicture();
  showPicture();
}

void MultiFeedTab::selectCentre(int rowId) {
  // A list index equals a row identity only because the constructor filled the lists in identity
  // order; an identity the catalogue lacks, or one past the list's end, selects index -1.
  centreList_->setCurrentIndex(catalogue_.contains(rowId) && rowId < centreList_->count() ? rowId : -1);
}

void MultiFeedTab::drawCentreMark() {
  QPainter painter(&image_);
  preparePainter(painter);
  // With no centre row, only the clear result's mark is drawn; its label is not used here.
  drawConverter(painter, multiFeedClear(catalogue_, std::nullopt).mark);
  painter.end();
  showPicture();
}

void MultiFeedTab::onCalculateClicked() {
  const std::optional<int> centre = chosenRow(centreList_);
  const std::optional<int> feed = chosenRow(feedList_);
  if (!centre || !feed || !catalogue_.contains(*centre) || !catalogue_.contains(*feed)) {
    context_.messages->error(tr("Please select satellite first").toStdString(), tr("Error").toStdString());
    return;
  }
  if (!checkFields())
    return;
  // A focus of 0 puts every converter on the centre, a negative one mirrors
  // the offsets: neither is a dish.
  if (!(roundHalfEven(focusEdit_->value()) >= 1)) {
    context_.messages->error(tr("The focus must be at least 1 mm").toStdString(), tr("Error").toStdString());
    return;
  }
  // The converter's circle, drawn on the central converter, stays on the dish.
  const long double converter = roundHalfEven(converterEdit_->value());
  if (!(converter >= 1 && converter <= kMaxConverterMm)) {
    context_.messages->error(
        tr("The converter size must be from 1 to %1 mm: a larger converter would not fit on the dish.")
            .arg(kMaxConverterMm)
            .toStdString(),
        tr("Error").toStdString());
    return;
  }
  const std::optional<MultiFeedPicture> result = multiFeedPicture(
      catalogue_, centre, feed, focusEdit_->value(), converterEdit_->value(), NumberEdit::decimalSeparator());
  if (!result)
    return; // both rows were checked above

  QPainter painter(&image_);
  preparePainter(painter);
  drawConverter(painter, result->centreMark);
  const QString centreLabel = QString::fromStdString(result->centreLabel);
  // False when the picture has no free place left for the centre label; the feed is still drawn so
  // that its offsets are shown.
  const bool centreWritten = drawLabel(painter, result->centreLabelAt, centreLabel);
  horizontalOffsetLabel_->setText(QString::fromStdString(result->hText));
  verticalOffsetLabel_->setText(QString::fromStdString(result->vText));
  const std::string printedFeed = tr("Feed %1: X %2 mm, Y %3 mm")
                                      .arg(QString::fromStdString(displayLabel(catalogue_.row(*feed))),
                                           horizontalOffsetLabel_->text(), verticalOffsetLabel_->text())
                                      .toStdString();
  // A feed calculated again with the same offsets adds no second caption line; the same feed with
  // a changed focus gives new text and its own line.
  if (std::find(printedFeeds_.begin(), printedFeeds_.end(), printedFeed) == printedFeeds_.end())
    printedFeeds_.push_back(printedFeed);
  // A feed whose place lies off the dish is drawn on the rim, and its text
  // says so and how far out it is.
  QString feedText = QString::fromStdString(result->feedText);
  if (result->offDish)
    feedText += tr(" (off the dish, %1 mm from the centre)").arg(result->distanceMm);
  drawConverter(painter, result->feedMark);
  const bool feedWritten = drawLabel(painter, result->feedTextAt, feedText);
  // The texts stay readable over the converters drawn since.
  for (const PlacedText &placed : texts_)
    drawText(painter, placed.box.x, placed.box.y, placed.text);
  painter.end();
  showPicture();
  // When both texts fail, only the centre label is named in the note, because the choice looks at
  // `feedWritten` alone.
  if (!centreWritten || !feedWritten)
    showNote(tr("No room is left on the picture for the text \"%1\": \"Clear\" makes room.")
                 .arg(feedWritten ? centreLabel : feedText));
  else
    showNote({});
}

void MultiFeedTab::onPrintClicked() {
  // The context's dialogs, when set, take the place of the system ones, so printing can run
  // without real dialogs.
  PrintDialogs &dialogs = context_.printDialogs ? *context_.printDialogs : systemPrintDialogs();
  // The caption names the centre chosen here and the feeds drawn.
  PageCaption caption = context_.pageCaption ? context_.pageCaption() : PageCaption{};
  caption.title = tr("Multi-feed dish").toStdString();
  const std::optional<int> centre = chosenRow(centreList_);
  caption.satellite =
      centre && catalogue_.contains(*centre)
          ? tr("centre %1").arg(QString::fromStdString(displayLabel(catalogue_.row(*centre)))).toStdString()
          : std::string();
  // The feed lines follow any notes the context's caption already holds.
  caption.notes.insert(caption.notes.end(), printedFeeds_.begin(), printedFeeds_.end());
  const PrintResult printed =
      printPage(dialogs, this, QPageLayout::Landscape,
                [&](QPainter &page, const PageFrame &frame) { paintMultiFeedPage(page, frame, caption, image_); });
  // Only a failed job is reported; any other outcome ends silently.
  if (printed.outcome == PrintResult::Failed && context_.messages != nullptr)
    context_.messages->error(tr("The picture could not be printed: the printer did not take the job.").toStdString(),
                             tr("Error").toStdString());
}

void MultiFeedTab::onClearClicked() {
  // Read from the current centre choice before the picture and the lists are reset below.
  const MultiFeedClear clear = multiFeedClear(catalogue_, chosenRow(centreList_));
  image_ = loadDishPicture();
  texts_.clear();
  printedFeeds_.clear();
  showNote({});
  QPainter painter(&image_);
  preparePainter(painter);
  drawConverter(painter, clear.mark);
  // Without a centre satellite there is no label to write.
  if (clear.label)
    drawLabel(painter, clear.labelAt, QString::fromStdString(*clear.label));
  painter.end();
  showPicture();
}

QImage MultiFeedTab::loadDishPicture() const {
  return loadPicture(context_.programFolder, kDishPictureFile, QSize(kPictureWidth, kPictureHeight));
}

void MultiFeedTab::showPicture() { pictureLabel_->setPixmap(QPixmap::fromImage(image_)); }

void MultiFeedTab::drawConverter(QPainter &painter, const ConverterMark &mark) {
  const int x = mark.centre.x;
  const int y = mark.centre.y;
  // A circle of `radius` around the centre, crossed by a horizontal and a vertical line reaching
  // `arm` pixels each way.
  painter.drawEllipse(QRect(x - mark.radius, y - mark.radius, 2 * mark.radius, 2 * mark.radius));
  painter.drawLine(x - mark.arm, y, x + mark.arm, y);
  painter.drawLine(x, y - mark.arm, x, y + mark.arm);
}

// The painter writes at a baseline, so adding the font's ascent to `y` puts the top of the text at
// `y`.
void MultiFeedTab::drawText(QPainter &painter, int x, int y, const QString &text) {
  // (x, y) is the text's top-left corner.
  painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

bool MultiFeedTab::drawLabel(QPainter &painter, Point wanted, const QString &text) {
  // Drawing the same text at the same wanted place again reuses its box and adds no entry, so
  // repeated "Calculate" clicks do not push the label aside each time.
  for (const PlacedText &placed : texts_)
    if (placed.wanted == wanted && placed.text == text) {
      drawText(painter, placed.box.x, placed.box.y, text);
      return true;
    }
  const QFontMetrics fm(painter.font());
  std::vector<Rect> taken;
  taken.reserve(texts_.size());
  for (const PlacedText &placed : texts_)
    taken.push_back(placed.box);
  const std::optional<Rect> box =
      placeLabel(wanted, fm.horizontalAdvance(text), fm.height(), image_.width(), image_.height(), taken);
  if (!box)
    return false;
  drawText(painter, box->x, box->y, text);
  texts_.push_back({wanted, *box, text});
  return true;
}

std::vector<MultiFeedTab::WrittenText> MultiFeedTab::writtenTexts() const {
  std::vector<WrittenText> out;
  for (const PlacedText &placed : texts_)
    out.push_back({placed.text, QRect(placed.box.x, placed.box.y, placed.box.width, placed.box.height)});
  return out;
}

void MultiFeedTab::showNote(const QString &text) {
  note_->setText(text);
  note_->setVisible(!text.isEmpty());
}

// No selection is index -1; any other index is taken as the row identity, which holds for the
// order the constructor filled the lists in.
std::optional<int> MultiFeedTab::chosenRow(const QComboBox *list) {
  const int index = list->currentIndex();
  if (index < 0)
    return std::nullopt;
  return index;
}

bool MultiFeedTab::checkFields() {
  // The focus field is checked before the converter field, and only the first one that fails is
  // reported.
  for (const NumberEdit *field : {focusEdit_, converterEdit_})
    if (!field->hasNumber()) {
      context_.messages->error(notANumber(field->text().toStdString()).toStdString(), tr("Error").toStdString());
      return false;
    }
  return true;
}

} // namespace korvane
