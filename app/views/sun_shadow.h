#pragma once

#include <QImage>

#include <string>

namespace korvane {

// The sun-shadow picture of the Sun tab: the sheet from "blank.bmp", a line
// from its centre towards the "Sat - Sun" direction, and its legend.
QImage drawSunShadow(const std::string &programFolder, long double satSunDifference, const QString &legend);

} // namespace korvane
