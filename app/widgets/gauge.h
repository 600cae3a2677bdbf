#pragma once
// A horizontal bar gauge, 0 to 100, with its percentage written across it in
// colours that read on the bar and on the empty ground alike.

#include "app/views/bar_painting.h"

#include <QProgressBar>

namespace korvane {

class Gauge : public QProgressBar {
  Q_OBJECT
public:
  Gauge(const char *objectName, const QColor &barColour, QWidget *parent = nullptr);

  const BarColours &colours() const { return colours_; }
  // A stale gauge has no live reading to show: an empty grey bar with "--",
  // so that nobody reads an old level as the dish's.
  void setStale(bool stale);
  bool stale() const { return stale_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  BarColours colours_;
  bool stale_ = false;
};

} // namespace korvane
