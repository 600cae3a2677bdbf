#include "app/widgets/city_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace korvane {

CityBox::CityBox(QWidget *parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  lineEdit()->setPlaceholderText(tr("Type a city or a country"));
  search_ = new QCompleter(model(), this);
  search_->setCompletionMode(QCompleter::PopupCompletion);
  search_->setFilterMode(Qt::MatchContains);
  search_->setCaseSensitivity(Qt::CaseInsensitive);
  search_->setMaxVisibleItems(15);
  setCompleter(search_);
  connect(this, &QComboBox::activated, this, &CityBox::choose);
  connect(lineEdit(), &QLineEdit::returnPressed, this, &CityBox::returnPressed);
}

void CityBox::choose(int index) {
  if (index < 0 || index == justChosen_)
    return;
  // A pick in the search list arrives both as the list's own and as Return
  // on its text: the city is chosen once.
  justChosen_ = index;
  QTimer::singleShot(0, this, [this] { justChosen_ = -1; });
  showChosen();
  emit cityChosen(index);
}

void CityBox::returnPressed() {
  const QString typed = lineEdit()->text().trimmed();
  if (typed.isEmpty() || findText(typed, Qt::MatchFixedString) >= 0)
    return; // nothing typed, or a whole name (the box chooses it itself)
  int only = -1;
  for (int i = 0; i < count(); ++i)
    if (itemText(i).contains(typed, Qt::CaseInsensitive)) {
      if (only >= 0)
        return; // several cities hold it: the search list shows them
      only = i;
    }
  if (only >= 0) {
    setCurrentIndex(only);
    choose(only);
  }
}

QString CityBox::chosenText() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }

void CityBox::showChosen() { lineEdit()->setText(chosenText()); }

void CityBox::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    // The arrows open a list to pick from rather than step through the
    // cities: the search list for a typed text, the whole list otherwise.
    if (event->modifiers() & Qt::AltModifier)
      break;
    if (!lineEdit()->text().isEmpty() && lineEdit()->text() != chosenText()) {
      search_->setCompletionPrefix(lineEdit()->text());
      search_->complete();
    } else {
      showPopup();
    }
    event->accept();
    return;
  case Qt::Key_Escape:
    // Esc gives up the typed text.
    if (lineEdit()->text() != chosenText()) {
      showChosen();
      event->accept();
      return;
    }
    break;
  default:
    break;
  }
  QComboBox::keyPressEvent(event);
}

void CityBox::wheelEvent(QWheelEvent *event) {
  // The wheel scrolls the page the box lies on.
  event->ignore();
}

void CityBox::focusOutEvent(QFocusEvent *event) {
  QComboBox::focusOutEvent(event);
  // A text typed and left unpicked is given up.
  if (event->reason() != Qt::PopupFocusReason)
    showChosen();
}

} // namespace korvane
