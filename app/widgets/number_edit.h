#pragma once
// A numeric edit field: accepts digits, one sign and the decimal separator,
// refuses pasting (the keyboard, the menu and the middle button alike; a
// paste shortcut of the page around it, such as the Site tab's "Paste
// coordinates", gets Ctrl+V instead), steps
// by 1 with the arrow keys and has no bounds. Setting its value from code
// behaves like a user edit: when the shown text changes to a number,
// valueChanged is emitted. A text that is not a number yet (empty, a lone
// sign) keeps the last number as the value and emits numberCleared only.
//
// A field that applies when complete (setAppliesWhenComplete) takes what is
// typed only when the edit is finished: Enter, leaving the field, or a short
// pause with a value the field's owner accepts. A prefix typed on the way
// ("9" of "95") never becomes the value. The arrow keys and values set from
// code still apply at once.

#include <QLineEdit>

#include <functional>

class QTimer;

namespace korvane {

// Runs `apply` whenever a plain line edit's text is complete: at once for a
// text set from code, and for a typed one at Enter, on leaving the field, or
// after a pause in the typing (NumberEdit::kPauseMs); never for a prefix on
// the way ("1" of "12000"). `context` ends the connections.
void onCompleteText(QLineEdit *field, QObject *context, std::function<void()> apply);

class NumberEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit NumberEdit(const QString &objectName, double value, QWidget *parent = nullptr);

  // The last number the text read as; while the text is not a number (empty,
  // a lone sign) it is the number before.
  double value() const { return value_; }
  // The value rounded to the nearest integer, ties to even, and held to the
  // 32-bit range the settings store.
  int intValue() const;
  // Shows `v` in its shortest text.
  void setValue(double v);
  // True when the text reads as a number. In a field that applies when
  // complete it is the text as it last applied: typed text still waiting
  // does not count yet.
  bool hasNumber() const { return numberApplied_; }

  static char decimalSeparator();

  // How long a pause in typing lasts before a value the owner accepts applies.
  static constexpr int kPauseMs = 1500;
  // Typed text applies when the edit is finished; `acceptsOnPause` says
  // whether a number may apply after a pause (a value out of range waits
  // for Enter or the leaving of the field, where it is refused with a word).
  void setAppliesWhenComplete(std::function<bool(double)> acceptsOnPause);
  // True while typed text waits to apply.
  bool editPending() const { return pending_; }
  // Applies the typed text now, as Enter does.
  void applyTypedText();

signals:
  // The text changed and reads as a number.
  void valueChanged();
  // The text changed and does not read as a number (empty, a lone sign);
  // value() keeps the last number. In a field that applies when complete,
  // when the typed text applies.
  void numberCleared();

protected:
  bool event(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  void textEdited();
  void pauseEnded();

  double value_ = 0;
  bool numberApplied_ = false; // the applied text reads as a number
  bool whenComplete_ = false;
  bool typing_ = false;  // a key is being handled: a change of the text is the user's
  bool pending_ = false; // typed text that has not applied yet
  std::function<bool(double)> acceptsOnPause_;
  QTimer *pause_ = nullptr;
};

} // namespace korvane
