#pragma once
// The window on small and scaled screens: tab pages that scroll when the
// window is smaller than their contents, and the window's size, place and
// state kept between runs and fitted to the screen it opens on.

#include <QRect>

class QWidget;

namespace korvane {

class SettingsStore;

// The size the window opens at on a screen large enough for it.
inline constexpr QSize kDesignWindowSize{1000, 740};

// The least size the window takes: room for the status bar's three panels
// (550 pixels) and a few lines of a tab; the tabs scroll within it.
inline constexpr QSize kLeastWindowSize{600, 400};

// Room left above a window for its title bar where the desktop has not said
// yet how tall its frame is.
inline constexpr int kTitleBarAllowance = 32;

// Puts what `page` lays out into a frameless scroll area that fills the page:
// on a window smaller than the page's contents, they scroll instead of being
// squeezed or cut. The page keeps its name and its controls their parents'
// order, so they are found as before. The wheel over a list, date or time
// box that has not the focus scrolls the page instead of changing the box.
void makeScrollable(QWidget *page);

// `wanted` moved and, where it is larger, shrunk to lie within `available`.
QRect fitWithin(const QRect &wanted, const QRect &available);

// The window's place from `store` when a whole one is stored, fitted to the
// screen that holds its centre (the primary screen when none does, as after
// a screen was taken away), and maximized when it was. Without one: the
// design size, or on a screen too small for it (a netbook, a screen at 200 %)
// the screen's size, maximized.
void restoreWindowPlace(QWidget &window, SettingsStore *store);

// Stores the window's size and place (its normal ones when maximized) and
// whether it is maximized.
void storeWindowPlace(const QWidget &window, SettingsStore &store);

} // namespace korvane
