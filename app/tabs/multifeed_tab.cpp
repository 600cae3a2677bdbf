#include "app/tabs/multifeed_tab.h"

#include "app/views/picture_files.h"
#include "app/widgets/number_edit.h"
#include "common/numbers.h"
#include "geometry/multifeed.h"
#include "geometry/satellite_catalogue.h"
#include "platform/printing.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {
namespace {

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
  return QObject::tr("'%1' is not a valid floating point value").arg(QString::fromStdString(text));
}

} // namespace

MultiFeedTab::MultiFeedTab(AppContext &context, const SatelliteCatalogue &catalogue, QWidget *parent)
    : QWidget(parent), context_(context), catalogue_(catalogue) {
  setObjectName("AdvTabSheet4");

  NxSpinEdit8 = new NumberEdit("NxSpinEdit8", 560, this);
  NxComboBox4 = new QComboBox(this);
  NxComboBox4->setObjectName("NxComboBox4");
  NxComboBox5 = new QComboBox(this);
  NxComboBox5->setObjectName("NxComboBox5");
  NxSpinEdit9 = new NumberEdit("NxSpinEdit9", 60, this);
  Button12 = new QPushButton(tr("Calculate"), this);
  Button12->setObjectName("Button12");
  Label28 = new QLabel("0", this);
  Label28->setObjectName("Label28");
  Label44 = new QLabel("0", this);
  Label44->setObjectName("Label44");
  Button13 = new QPushButton(tr("Print"), this);
  Button13->setObjectName("Button13");
  Button14 = new QPushButton(tr("Clear"), this);
  Button14->setObjectName("Button14");
  Image5 = new QLabel(this);
  Image5->setObjectName("Image5");
  Image5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image5->setMinimumSize(kPictureWidth, kPictureHeight);

  // One entry per row in identity order: the list index is the row.
  for (const TSatelliteEntry &row : catalogue_.rows()) {
    const QString label = QString::fromStdString(displayLabel(row));
    NxComboBox4->addItem(label, row.id);
    NxComboBox5->addItem(label, row.id);
  }
  NxComboBox4->setCurrentIndex(-1);
  NxComboBox5->setCurrentIndex(-1);

  auto *fields = new QGridLayout;
  int line = 0;
  const auto addRow = [&](const QString &caption, QWidget *field) {
    fields->addWidget(new QLabel(caption, this), line, 0);
    fields->addWidget(field, line, 1);
    ++line;
  };
  addRow(tr("Focus:"), NxSpinEdit8);
  addRow(tr("Center:"), NxComboBox4);
  addRow(tr("Feed:"), NxComboBox5);
  addRow(tr("Converter:"), NxSpinEdit9);
  fields->addWidget(Button12, line++, 0, 1, 2);
  addRow(tr("X:"), Label28);
  addRow(tr("Y:"), Label44);
  fields->addWidget(Button13, line++, 0, 1, 2);
  fields->addWidget(Button14, line++, 0, 1, 2);

  auto *panel = new QVBoxLayout;
  panel->addLayout(fields);
  panel->addStretch();
  auto *layout = new QHBoxLayout(this);
  layout->addLayout(panel);
  layout->addWidget(Image5, 1);

  connect(Button12, &QPushButton::clicked, this, &MultiFeedTab::Button12Click);
  connect(Button13, &QPushButton::clicked, this, &MultiFeedTab::Button13Click);
  connect(Button14, &QPushButton::clicked, this, &MultiFeedTab::Button14Click);

  image_ = loadDishPicture();
  showPicture();
}

void MultiFeedTab::selectCentre(int rowId) {
  NxComboBox4->setCurrentIndex(catalogue_.contains(rowId) && rowId < NxComboBox4->count() ? rowId : -1);
}

void MultiFeedTab::drawCentreMark() {
  QPainter painter(&image_);
  preparePainter(painter);
  drawConverter(painter, multiFeedClear(catalogue_, std::nullopt).mark);
  painter.end();
  showPicture();
}

void MultiFeedTab::Button12Click() {
  const std::optional<int> centre = chosenRow(NxComboBox4);
  const std::optional<int> feed = chosenRow(NxComboBox5);
  if (!centre || !feed || !catalogue_.contains(*centre) || !catalogue_.contains(*feed)) {
    context_.messages->error(tr("Please select satellite first").toStdString(), tr("Error").toStdString());
    return;
  }
  if (!checkNumbers(centre, feed))
    return;
  const std::optional<TMultiFeedResult> result =
      multiFeed(catalogue_, centre, feed, NxSpinEdit8->value(), NxSpinEdit9->value(), NumberEdit::decimalSeparator());
  if (!result)
    return; // every number was checked above

  QPainter painter(&image_);
  preparePainter(painter);
  drawConverter(painter, result->centreMark);
  drawText(painter, result->centreLabelAt.x, result->centreLabelAt.y, QString::fromStdString(result->centreLabel));
  Label28->setText(QString::fromStdString(result->hText));
  Label44->setText(QString::fromStdString(result->vText));
  drawConverter(painter, result->feedMark);
  drawText(painter, result->feedTextAt.x, result->feedTextAt.y, QString::fromStdString(result->feedText));
  painter.end();
  showPicture();
}

void MultiFeedTab::Button13Click() {
  PrintDialogs &dialogs = context_.printDialogs ? *context_.printDialogs : systemPrintDialogs();
  printPicture(image_, dialogs, this);
}

void MultiFeedTab::Button14Click() {
  const TMultiFeedClear clear = multiFeedClear(catalogue_, chosenRow(NxComboBox4));
  image_ = loadDishPicture();
  QPainter painter(&image_);
  preparePainter(painter);
  drawConverter(painter, clear.mark);
  // Without a centre satellite there is no label to write.
  if (clear.label)
    drawText(painter, clear.labelAt.x, clear.labelAt.y, QString::fromStdString(*clear.label));
  painter.end();
  showPicture();
}

QImage MultiFeedTab::loadDishPicture() const {
  return loadPicture(context_.programFolder, kDishPictureFile, QSize(kPictureWidth, kPictureHeight));
}

void MultiFeedTab::showPicture() { Image5->setPixmap(QPixmap::fromImage(image_)); }

void MultiFeedTab::drawConverter(QPainter &painter, const TConverterMark &mark) {
  const int x = mark.centre.x;
  const int y = mark.centre.y;
  painter.drawEllipse(QRect(x - mark.radius, y - mark.radius, 2 * mark.radius, 2 * mark.radius));
  painter.drawLine(x - mark.arm, y, x + mark.arm, y);
  painter.drawLine(x, y - mark.arm, x, y + mark.arm);
}

void MultiFeedTab::drawText(QPainter &painter, int x, int y, const QString &text) {
  // (x, y) is the text's top-left corner.
  painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

std::optional<int> MultiFeedTab::chosenRow(const QComboBox *list) {
  const int index = list->currentIndex();
  if (index < 0)
    return std::nullopt;
  return index;
}

bool MultiFeedTab::checkNumbers(std::optional<int> centre, std::optional<int> feed) {
  for (const NumberEdit *field : {NxSpinEdit8, NxSpinEdit9})
    if (!field->hasNumber()) {
      context_.messages->error(notANumber(field->text().toStdString()).toStdString(), tr("Error").toStdString());
      return false;
    }
  for (const int id : {*centre, *feed})
    for (const int cell : {kAzimuthCell, kElevationCell}) {
      const std::string &text = catalogue_.row(id).cell(cell);
      long double value = 0;
      if (!parseNumber(text, value, NumberEdit::decimalSeparator())) {
        context_.messages->error(notANumber(text).toStdString(), tr("Error").toStdString());
        return false;
      }
    }
  return true;
}

} // namespace korvane
