#include "app/window_place.h"

#include "common/settings_table.h"
#include "platform/settings_store.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace korvane {

namespace {

// The mouse wheel over a list box or a date or time box that has not the
// focus scrolls the page: passing over one on the way down the page
// would otherwise change its value (the site's hemisphere, the date, the LNB
// type). Once clicked or reached with Tab, the box takes the wheel as usual.
class WheelToPage final : public QObject {
public:
  explicit WheelToPage(QScrollArea *scroll) : QObject(scroll), scroll_(scroll) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
      return false;
    QCoreApplication::sendEvent(scroll_->viewport(), event);
    return true;
  }

private:
  QScrollArea *scroll_;
};

} // namespace

void makeScrollable(QWidget *page) {
  QLayout *layout = page->layout();
  if (layout == nullptr)
    return;
  auto *contents = new QWidget;
  contents->setObjectName(page->objectName() + "Contents");
  // Takes the layout from the page, and with it the controls it lays out.
  contents->setLayout(layout);
  auto *scroll = new QScrollArea(page);
  scroll->setObjectName(page->objectName() + "Scroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(contents);
  auto *fill = new QVBoxLayout(page);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(scroll);
  auto *guard = new WheelToPage(scroll);
  for (QWidget *box : contents->findChildren<QWidget *>())
    if (qobject_cast<QComboBox *>(box) != nullptr || qobject_cast<QAbstractSpinBox *>(box) != nullptr) {
      box->setFocusPolicy(Qt::StrongFocus); // the wheel alone does not give it the focus
      box->installEventFilter(guard);
    }
}

QRect fitWithin(const QRect &wanted, const QRect &available) {
  QRect r = wanted;
  r.setSize(r.size().boundedTo(available.size()));
  r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
  return r;
}

namespace {

enum WindowValue { Left, Top, Width, Height, Maximized, Count };

std::optional<int> read(SettingsStore *store, WindowValue v) {
  return store != nullptr ? store->readInt(kWindowSettings[v]) : std::nullopt;
}

} // namespace

void restoreWindowPlace(QWidget &window, SettingsStore *store) {
  const auto left = read(store, Left), top = read(store, Top), width = read(store, Width), height = read(store, Height);
  if (left && top && width && height && *width > 0 && *height > 0) {
    const QRect wanted(*left, *top, *width, *height);
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (screen == nullptr)
      screen = QGuiApplication::primaryScreen();
    window.setGeometry(screen != nullptr ? fitWithin(wanted, screen->availableGeometry()) : wanted);
    if (read(store, Maximized).value_or(0) == 1)
      window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return;
  }
  QScreen *screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    window.resize(kDesignWindowSize);
    return;
  }
  const QSize room = screen->availableGeometry().size() - QSize(0, kTitleBarAllowance);
  window.resize(kDesignWindowSize.boundedTo(room));
  if (kDesignWindowSize.width() > room.width() || kDesignWindowSize.height() > room.height())
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void storeWindowPlace(const QWidget &window, SettingsStore &store) {
  const bool maximized = window.isMaximized();
  const QRect r = maximized ? window.normalGeometry() : window.geometry();
  const int values[Count] = {r.left(), r.top(), r.width(), r.height(), maximized ? 1 : 0};
  for (int v = r.isValid() ? 0 : Maximized; v < Count; ++v)
    if (store.readInt(kWindowSettings[v]) != values[v])
      store.writeInt(kWindowSettings[v], values[v]);
}

} // namespace korvane
