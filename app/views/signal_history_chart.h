#pragma once
// The strip chart of the last minute of signal readings: level in green,
// quality in blue, newest on the right, with a dashed peak-hold line for each
// and its value in the margin, and an upright line where the satellite was
// identified.

#include "tuner/signal_history.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace korvane {

class SignalHistoryChart : public QWidget {
  Q_OBJECT
public:
  // The chart reads `history` at each paint; it must outlive the chart.
  explicit SignalHistoryChart(const SignalHistory &history, QWidget *parent = nullptr);

  // The chart as it would be painted at `size`.
  QImage render(QSize size) const;
  // Where the plot (without the margin for the peak values) lies in a chart
  // of `size`: 0 % on its bottom edge, 100 % on its top edge, the newest
  // reading on its right edge.
  static QRectF plotRect(QSize size);

  static QColor levelColour() { return QColor(0, 128, 0); }
  static QColor qualityColour() { return QColor(0, 0, 255); }
  // The upright line at the moment the satellite was identified.
  static QColor markColour() { return QColor(200, 0, 200); }

  QSize sizeHint() const override { return {300, 100}; }
  QSize minimumSizeHint() const override { return {150, 60}; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void paint(QPainter &painter, QSize size) const;

  const SignalHistory &history_;
};

} // namespace korvane
