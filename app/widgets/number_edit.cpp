#include "app/widgets/number_edit.h"

#include "common/numbers.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>

namespace korvane {

NumberEdit::NumberEdit(const QString &objectName, double v, QWidget *parent) : QLineEdit(parent) {
  setObjectName(objectName);
  setAcceptDrops(false);
  setValue(v);
  connect(this, &QLineEdit::textChanged, this, &NumberEdit::valueChanged);
}

char NumberEdit::decimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

bool NumberEdit::hasNumber() const {
  long double v = 0;
  return parseNumber(text().toStdString(), v, decimalSeparator());
}

double NumberEdit::value() const {
  long double v = 0;
  return parseNumber(text().toStdString(), v, decimalSeparator()) ? static_cast<double>(v) : 0.0;
}

int NumberEdit::intValue() const { return static_cast<int>(roundHalfEven(value())); }

void NumberEdit::setValue(double v) {
  const QString t = QString::fromStdString(numberText(v, decimalSeparator()));
  if (t != text())
    setText(t);
}

void NumberEdit::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Paste))
    return; // pasting is refused: only typed numbers
  switch (event->key()) {
  case Qt::Key_Up:
    setValue(value() + 1);
    return;
  case Qt::Key_Down:
    setValue(value() - 1);
    return;
  default:
    break;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed[0].isPrint()) {
    const QChar c = typed[0];
    const bool ok = c.isDigit() || c == '-' || c == '+' || c == QChar(decimalSeparator());
    if (!ok)
      return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumberEdit::contextMenuEvent(QContextMenuEvent *event) {
  event->ignore(); // no menu, so no "Paste"
}

} // namespace korvane
