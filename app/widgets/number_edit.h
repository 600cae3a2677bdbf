#pragma once
// A numeric edit field: accepts digits, one sign and the decimal separator,
// refuses pasting, steps by 1 with the arrow keys and has no bounds. Setting
// its value from code behaves like a user edit: when the shown text changes,
// valueChanged is emitted.

#include <QLineEdit>

namespace korvane {

class NumberEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit NumberEdit(const QString &objectName, double value, QWidget *parent = nullptr);

  // The shown number; 0 while the text is not a number (empty, a lone sign).
  double value() const;
  // The value rounded to the nearest integer, ties to even.
  int intValue() const;
  // Shows `v` in its shortest text.
  void setValue(double v);
  // True when the text reads as a number.
  bool hasNumber() const;

  static char decimalSeparator();

signals:
  void valueChanged();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace korvane
