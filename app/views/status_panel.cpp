#include "app/views/status_panel.h"

#include <QPainter>
#include <QStyle>

namespace korvane {

StatusPanel::StatusPanel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void StatusPanel::showText(const QString &text) {
  setText(text);
  setToolTip(text.trimmed().isEmpty() ? QString() : text);
}

QString StatusPanel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void StatusPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), shownText(),
                        foregroundRole());
}

} // namespace korvane
