#pragma once

#include "geometry/satellite_entry.h"

#include <QImage>
#include <QString>

#include <string>

namespace korvane {

// The sun-shadow picture of the Sun tab: the sheet from "blank.bmp", a line
// from its centre towards the "Sun - Sat" direction, and its legend.
QImage drawSunShadow(const std::string &programFolder, long double satSunDifference, const QString &legend);

// The legend of the sun-shadow picture in the window's language: " Sun shadow
// at 12:43:30 for ABS 1 75.0E" (the local time, the satellite's name and its
// position).
QString sunShadowLegend(const SatelliteEntry &row, const QString &localTimeText);

} // namespace korvane
