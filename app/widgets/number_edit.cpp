#include "app/widgets/number_edit.h"

#include "common/numbers.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace korvane {

NumberEdit::NumberEdit(const QString &objectName, double v, QWidget *parent) : QLineEdit(parent) {
  setObjectName(objectName);
  setAcceptDrops(false);
  setValue(v);
  value_ = std::isfinite(v) ? v : 0.0;
  long double shown = 0;
  numberApplied_ = parseNumber(text().toStdString(), shown, decimalSeparator());
  connect(this, &QLineEdit::textChanged, this, &NumberEdit::textEdited);
}

char NumberEdit::decimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

void NumberEdit::setAppliesWhenComplete(std::function<bool(double)> acceptsOnPause) {
  whenComplete_ = true;
  acceptsOnPause_ = std::move(acceptsOnPause);
  if (pause_ == nullptr) {
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &NumberEdit::pauseEnded);
  }
}

void NumberEdit::textEdited() {
  if (whenComplete_ && typing_) {
    // Typed: it waits for Enter, the leaving of the field or a pause.
    pending_ = true;
    pause_->start();
    return;
  }
  if (pause_ != nullptr)
    pause_->stop();
  pending_ = false;
  long double v = 0;
  numberApplied_ = parseNumber(text().toStdString(), v, decimalSeparator());
  if (!numberApplied_) {
    emit numberCleared(); // not a number yet: value() keeps the last number
    return;
  }
  value_ = static_cast<double>(v);
  emit valueChanged();
}

void NumberEdit::applyTypedText() {
  if (!pending_)
    return;
  pending_ = false;
  if (pause_ != nullptr)
    pause_->stop();
  long double v = 0;
  numberApplied_ = parseNumber(text().toStdString(), v, decimalSeparator());
  if (!numberApplied_) {
    emit numberCleared(); // no number: value() keeps the last one
    return;
  }
  value_ = static_cast<double>(v);
  emit valueChanged();
}

void NumberEdit::pauseEnded() {
  long double v = 0;
  if (!pending_ || !parseNumber(text().toStdString(), v, decimalSeparator()))
    return;
  if (acceptsOnPause_ && !acceptsOnPause_(static_cast<double>(v)))
    return; // out of range: Enter or leaving the field says why
  applyTypedText();
}

void NumberEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  applyTypedText();
}

int NumberEdit::intValue() const {
  // Beyond the 32-bit range the nearest end of it is stored, never an
  // undefined conversion.
  constexpr long double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr long double highest = std::numeric_limits<std::int32_t>::max();
  return static_cast<int>(std::clamp(roundHalfEven(value_), lowest, highest));
}

void NumberEdit::setValue(double v) {
  const QString t = QString::fromStdString(numberText(v, decimalSeparator()));
  if (t != text())
    setText(t);
}

bool NumberEdit::event(QEvent *event) {
  // The field does not claim the paste key for itself: a shortcut of the
  // window may take it; without one the key arrives here and is refused.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
    event->ignore();
    return true;
  }
  return QLineEdit::event(event);
}

void NumberEdit::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Paste))
    return; // pasting is refused: only typed numbers
  // The arrows step from what the field shows, and apply at once.
  long double shown = value();
  if (!parseNumber(text().toStdString(), shown, decimalSeparator()))
    shown = value();
  switch (event->key()) {
  case Qt::Key_Up:
    pending_ = false;
    setValue(static_cast<double>(shown) + 1);
    return;
  case Qt::Key_Down:
    pending_ = false;
    setValue(static_cast<double>(shown) - 1);
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (pending_) {
      applyTypedText();
      return;
    }
    break;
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
  typing_ = true;
  QLineEdit::keyPressEvent(event);
  typing_ = false;
}

void NumberEdit::contextMenuEvent(QContextMenuEvent *event) {
  event->ignore(); // no menu, so no "Paste"
}

// The middle button pastes the selection on X11: refused like any paste.
void NumberEdit::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void NumberEdit::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void onCompleteText(QLineEdit *field, QObject *context, std::function<void()> apply) {
  auto *pause = new QTimer(field);
  pause->setSingleShot(true);
  pause->setInterval(NumberEdit::kPauseMs);
  // A typed change is told as textEdited, then textChanged; a text set from
  // code as textChanged alone.
  auto typed = std::make_shared<bool>(false);
  QObject::connect(field, &QLineEdit::textEdited, context, [pause, typed] {
    *typed = true;
    pause->start();
  });
  QObject::connect(field, &QLineEdit::textChanged, context, [apply, pause, typed] {
    if (std::exchange(*typed, false))
      return;
    pause->stop(); // set from code: the typing before it is overtaken
    apply();
  });
  QObject::connect(pause, &QTimer::timeout, context, apply);
  QObject::connect(field, &QLineEdit::editingFinished, context, [apply, pause] {
    if (!pause->isActive())
      return; // nothing typed since the text last applied
    pause->stop();
    apply();
  });
}

} // namespace korvane
