#pragma once
// A panel of the status bar: its text in one line, cut at its end with "…"
// where the panel is too narrow, the whole text in its tooltip.

#include <QLabel>

namespace korvane {

class StatusPanel : public QLabel {
  Q_OBJECT
public:
  explicit StatusPanel(QWidget *parent = nullptr);
  // Sets the text and, when there is any, the tooltip that holds it whole.
  void showText(const QString &text);
  // The text as the panel draws it: whole, or cut with "…" to its width.
  QString shownText() const;

protected:
  void paintEvent(QPaintEvent *event) override;
};

} // namespace korvane
