#pragma once
// The program's window icon: a satellite dish on its mount, drawn at start.

#include <QIcon>
#include <QImage>

namespace korvane {

// The dish drawn on a transparent square of `size` pixels.
QImage dishIconImage(int size);
// The same at the sizes desktops ask for.
QIcon dishIcon();

} // namespace korvane
