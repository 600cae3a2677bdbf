#include "app/views/signal_history_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace korvane {
namespace {

// The chart is laid out in a 300 x 100 space scaled to the widget; the
// values' texts keep the widget's font size.
constexpr double kLogicalWidth = 300;
constexpr double kLogicalHeight = 100;
const QRectF kLogicalPlot(2, 6, 266, 88);
constexpr double kGridSeconds = 10;
constexpr int kGridPercent = 25;
// Readings further apart than this are not joined (the meter was stopped).
constexpr double kGapSeconds = 1.0;

struct Mapping {
  QRectF plot;
  double newest = 0;
  double window = SignalHistory::kDefaultWindowSeconds;
  double x(double time) const { return plot.right() - (newest - time) / window * plot.width(); }
  double y(int percent) const { return plot.bottom() - percent / 100.0 * plot.height(); }
};

void drawGrid(QPainter &painter, const Mapping &map) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor(225, 225, 225), 0));
  for (double age = 0; age <= map.window + 1e-9; age += kGridSeconds) {
    const double x = map.plot.right() - age / map.window * map.plot.width();
    painter.drawLine(QPointF(x, map.plot.top()), QPointF(x, map.plot.bottom()));
  }
  for (int percent = 0; percent <= 100; percent += kGridPercent)
    painter.drawLine(QPointF(map.plot.left(), map.y(percent)), QPointF(map.plot.right(), map.y(percent)));
}

void drawLine(QPainter &painter, const Mapping &map, const SignalHistory &history, int SignalSample::*value,
              const QColor &colour) {
  QPainterPath path;
  std::vector<QPointF> lone; // readings with no neighbour to join: drawn as dots
  std::optional<double> previous;
  int inRun = 0;
  for (const SignalSample &s : history.samples()) {
    const QPointF point(map.x(s.timeSeconds), map.y(s.*value));
    if (!previous || s.timeSeconds - *previous > kGapSeconds) {
      if (inRun == 1)
        lone.push_back(path.currentPosition());
      path.moveTo(point);
      inRun = 0;
    } else {
      path.lineTo(point);
    }
    ++inRun;
    previous = s.timeSeconds;
  }
  if (inRun == 1)
    lone.push_back(path.currentPosition());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(colour, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  for (const QPointF &point : lone)
    painter.drawEllipse(point, 1.5, 1.5);
}

// The peak-hold line: dashed, the two peaks' dashes interleaved so that equal
// peaks both stay visible.
void drawPeakLine(QPainter &painter, const Mapping &map, int percent, const QColor &colour, double dashOffset) {
  QPen pen(colour, 2);
  pen.setDashPattern({3, 3});
  pen.setDashOffset(dashOffset);
  pen.setCapStyle(Qt::FlatCap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(pen);
  painter.drawLine(QPointF(map.plot.left(), map.y(percent)), QPointF(map.plot.right(), map.y(percent)));
}

void drawPeakText(QPainter &painter, const QRectF &margin, double top, int percent, const QColor &colour) {
  painter.setPen(colour);
  painter.drawText(QRectF(margin.left(), top, margin.width(), painter.fontMetrics().height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(percent));
}

// The moments of identification, each an upright line across the plot.
void drawMarks(QPainter &painter, const Mapping &map, const SignalHistory &history) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(SignalHistoryChart::markColour(), 2));
  for (const double time : history.marks()) {
    const double x = std::min(map.x(time), map.plot.right());
    if (x >= map.plot.left())
      painter.drawLine(QPointF(x, map.plot.top()), QPointF(x, map.plot.bottom()));
  }
}

} // namespace

SignalHistoryChart::SignalHistoryChart(const SignalHistory &history, QWidget *parent)
    : QWidget(parent), history_(history) {
  setObjectName("SignalHistoryChart");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QRectF SignalHistoryChart::plotRect(QSize size) {
  const double sx = size.width() / kLogicalWidth, sy = size.height() / kLogicalHeight;
  return {kLogicalPlot.left() * sx, kLogicalPlot.top() * sy, kLogicalPlot.width() * sx, kLogicalPlot.height() * sy};
}

QImage SignalHistoryChart::render(QSize size) const {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setFont(font());
  paint(painter, size);
  return image;
}

void SignalHistoryChart::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paint(painter, size());
}

void SignalHistoryChart::paint(QPainter &painter, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  Mapping map;
  map.plot = plotRect(size);
  map.window = history_.windowSeconds();
  map.newest = history_.newestTime().value_or(0);
  drawGrid(painter, map);
  drawMarks(painter, map, history_);
  drawLine(painter, map, history_, &SignalSample::level, levelColour());
  drawLine(painter, map, history_, &SignalSample::quality, qualityColour());

  const std::optional<int> level = history_.peakLevel(), quality = history_.peakQuality();
  if (level)
    drawPeakLine(painter, map, *level, levelColour(), 0);
  if (quality)
    drawPeakLine(painter, map, *quality, qualityColour(), 3);

  // The values beside the plot; when the two would overlap, the level's goes
  // above and the quality's below.
  QFont small = painter.font();
  small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
  painter.setFont(small);
  const QRectF margin(map.plot.right() + 4, 0, size.width() - map.plot.right() - 4, size.height());
  const double height = painter.fontMetrics().height();
  const double lowest = std::max(0.0, size.height() - height);
  auto topFor = [&](int percent) { return std::clamp(map.y(percent) - height / 2, 0.0, lowest); };
  double levelTop = level ? topFor(*level) : 0, qualityTop = quality ? topFor(*quality) : 0;
  if (level && quality && std::abs(levelTop - qualityTop) < height) {
    double &upper = *level >= *quality ? levelTop : qualityTop;
    double &lower = *level >= *quality ? qualityTop : levelTop;
    upper = std::min(upper, lower);
    lower = upper + height;
    if (lower > lowest) {
      lower = lowest;
      upper = std::max(0.0, lowest - height);
    }
  }
  if (level)
    drawPeakText(painter, margin, levelTop, *level, levelColour());
  if (quality)
    drawPeakText(painter, margin, qualityTop, *quality, qualityColour());
}

} // namespace korvane
