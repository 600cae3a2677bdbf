/*
 * Builds the two-page installation sheet as a PDF. installationSheetPdf opens a PDF writer on an
 * in-memory buffer and hands the painter and a page frame to paintInstallationSheet. That function
 * paints the first page, starts a new page, then paints the sun-shadow template under a retitled
 * copy of the caption. The first page puts the numbers in a left column and the compass with its
 * legend in a right one, then continues with the transit days below whichever column ends lower.
 * saveInstallationSheet writes the finished bytes through replaceFileSafely and adds the path to
 * any failure message.
 */
#include "printout/installation_sheet.h"

#include "common/safe_file.h"
#include "printout/sky_pictures.h"
#include "printout/window_pages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <filesystem>

namespace korvane {
namespace {

QString tr(const char *text) { return QCoreApplication::translate("Printout", text); }
QString text(const std::string &s) { return QString::fromStdString(s); }

// The sheet's PDF resolution: fine enough for every line, small enough for a
// quick file.
constexpr int kSheetDotsPerInch = 600;

// A short line of the legend: a stroke in the colour, then its words.
double legendLine(QPainter &painter, const PageFrame &frame, QPointF at, double width, const QPen &pen,
                  const QString &words, const QFont &font) {
  // The stroke is 8 mm long and sits half a line down, level with the first line of words; the
  // words start 10 mm in. The returned height is that of the words' block, which the caller adds
  // to step down to the next entry.
  painter.setPen(pen);
  const double y = at.y() + QFontMetricsF(font).height() / 2;
  painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + frame.mm(8), y));
  painter.setPen(Qt::black);
  return drawTextBlock(painter, QRectF(at.x() + frame.mm(10), at.y(), width - frame.mm(10), 0), words, font);
}

void paintFirstPage(QPainter &painter, const PageFrame &frame, const InstallationSheet &sheet) {
  const QRectF below = drawCaption(painter, frame, sheet.caption);
  const double gap = frame.mm(7);
  // The compass takes at most 68 mm or 40% of the width; the numbers take the rest less the 7 mm
  // gap. For example, 180 mm gives a 68 mm compass, 105 mm of numbers and 42 mm for their
  // captions.
  const double compassWidth = std::min(frame.mm(68), below.width() * 0.4);
  const double numbersWidth = below.width() - compassWidth - gap;
  const double captionWidth = numbersWidth * 0.4;

  // The numbers, a caption and its value a line.
  const QFont captionFont = pageFont(frame, 10);
  const QFont valueFont = pageFont(frame, 10, true);
  painter.setPen(Qt::black);
  double y = below.top();
  for (const SheetLine &line : sheet.numbers) {
    const double h1 =
        drawTextBlock(painter, QRectF(below.left(), y, captionWidth - frame.mm(2), 0), text(line.caption), captionFont);
    const double h2 = drawTextBlock(painter, QRectF(below.left() + captionWidth, y, numbersWidth - captionWidth, 0),
                                    text(line.value), valueFont);
    // A row steps down by the taller of caption and value, so a caption that wraps does not run
    // into the next row.
    y += std::max(h1, h2) + frame.mm(1.8);
  }

  // The compass beside them, and what its lines are.
  const double radius = compassWidth / 2;
  // The compass's top is level with the first row of numbers, and it touches the right edge.
  const QPointF centre(below.right() - radius, below.top() + radius);
  CompassValues compass;
  compass.satelliteAzimuth = sheet.satelliteAzimuth;
  compass.sunriseAzimuth = sheet.sunriseAzimuth;
  compass.sunsetAzimuth = sheet.sunsetAzimuth;
  compass.sunAzimuth = sheet.sunAzimuth;
  paintCompass(painter, centre, radius, compass, frame.dotsPerMm);
  const QFont legendFont = pageFont(frame, 8.5);
  const double legendLeft = below.right() - compassWidth;
  // The legend starts 3 mm below the circle, so the legend's column ends at ly, not at the circle.
  double ly = centre.y() + radius + frame.mm(3);
  const struct {
    QPen pen;
    QString words;
  } legend[] = {
      {QPen(printColour::satellite, frame.mm(0.9), Qt::DashDotLine), tr("the satellite")},
      {QPen(printColour::sun, frame.mm(1.1)), tr("the sun at the local time above")},
      {QPen(printColour::sun, frame.mm(0.4)), tr("sunrise and sunset")},
      {QPen(printColour::arc, frame.mm(0.7)), tr("from the sun to the satellite")},
  };
  for (const auto &entry : legend)
    ly += legendLine(painter, frame, QPointF(legendLeft, ly), compassWidth, entry.pen, entry.words, legendFont) +
          frame.mm(0.8);
  ly += frame.mm(1);
  ly += drawTextBlock(painter, QRectF(legendLeft, ly, compassWidth, 0),
                      tr("North is at the bottom, east on the left: lay the sheet face up with its top edge towards "
                         "the south and the lines point their real ways."),
                      legendFont);

  // The days the sun passes behind the satellite, in three columns.
  y = std::max(y, ly) + frame.mm(6);
  y += drawTextBlock(painter, QRectF(below.left(), y, below.width(), 0), text(sheet.transitHeading),
                     pageFont(frame, 11, true)) +
       frame.mm(1.5);
  const QFont dayFont = pageFont(frame, 10);
  const double lineHeight = QFontMetricsF(dayFont).height() * 1.15;
  const int columns = sheet.transitLines.size() > 1 ? 3 : 1;
  const int rows = static_cast<int>((sheet.transitLines.size() + columns - 1) / columns);
  for (size_t i = 0; i < sheet.transitLines.size(); ++i) {
    const int column = static_cast<int>(i) / std::max(1, rows);
    const int rowIndex = static_cast<int>(i) % std::max(1, rows);
    drawTextBlock(
        painter,
        QRectF(below.left() + column * below.width() / columns, y + rowIndex * lineHeight, below.width() / columns, 0),
        text(sheet.transitLines[i]), dayFont);
  }
  // Steps past the tallest column, which is rows lines high, since the loop itself does not
  // advance y.
  y += rows * lineHeight + frame.mm(3);
  drawTextBlock(painter, QRectF(below.left(), y, below.width(), 0),
                tr("At those minutes a dish pointed at the sun points at the satellite; for some minutes around them "
                   "the sun's noise can drown the signal. The sun-shadow template is on the next page."),
                pageFont(frame, 9));
}

} // namespace

void paintInstallationSheet(QPainter &painter, QPagedPaintDevice &device, const PageFrame &frame,
                            const InstallationSheet &sheet) {
  paintFirstPage(painter, frame, sheet);
  device.newPage();
  // A copy, so the sheet's own caption keeps its title for the first page and the PDF title.
  PageCaption caption = sheet.caption;
  caption.title = tr("Sun-shadow template").toStdString();
  paintSunShadowPage(painter, frame, caption, sheet.satSunDifference);
}

std::string installationSheetPdf(const InstallationSheet &sheet) {
  QByteArray bytes;
  {
    // The painter, writer and buffer all live in this block, so the PDF is ended and written into
    // bytes before they are read below.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0)); // the frame keeps the margins; the origin is the paper's corner
    writer.setResolution(kSheetDotsPerInch);
    writer.setTitle(text(sheet.caption.title + ": " + sheet.caption.satellite));
    writer.setCreator(QStringLiteral("Korvane"));
    QPainter painter(&writer);
    paintInstallationSheet(painter, writer, pageFrame(writer.pageLayout(), writer.resolution()), sheet);
    painter.end();
  }
  return bytes.toStdString();
}

Status saveInstallationSheet(const std::string &path, const InstallationSheet &sheet) {
  // The path's bytes are taken as UTF-8 by building the filesystem path from a u8string.
  const std::filesystem::path target(std::u8string(path.begin(), path.end()));
  return replaceFileSafely(target, installationSheetPdf(sheet))
      .withContext("Cannot save the installation sheet to \"" + path + "\"");
}

} // namespace korvane
