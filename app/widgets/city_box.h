#pragma once
// The Site tab's city list: one types any part of a city's name, its region
// or its country and picks one of the cities that hold it. Only a pick
// chooses a city (a click in either list, Return on a highlighted entry,
// Return on the whole name of an entry or on a text that one city alone
// holds); typing, the arrow keys and the mouse wheel choose none, so the
// site is never overwritten by a city passed on the way.

#include <QComboBox>

class QCompleter;

namespace korvane {

class CityBox : public QComboBox {
  Q_OBJECT
public:
  explicit CityBox(QWidget *parent = nullptr);

  // The list of the cities that hold the typed text, as it pops up.
  QCompleter *search() const { return search_; }

signals:
  // A city was picked: its index in the list.
  void cityChosen(int index);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  void choose(int index);
  // Return on a text that is no entry's whole name.
  void returnPressed();
  // The name of the city chosen last (none: empty), and that name shown.
  QString chosenText() const;
  void showChosen();

  QCompleter *search_ = nullptr;
  // The pick under way: one pick can reach the box along two ways.
  int justChosen_ = -1;
};

} // namespace korvane
