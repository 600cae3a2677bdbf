#pragma once
// What the "Align dish" panel and the sun-shadow template draw, in the
// pixels of their pictures: the converter and offset pictures with their red
// texts, and the direction lines of the compass.

#include "geometry/dish_panel.h"

#include <string>

namespace korvane {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(Point, Point) = default;
};

// A panel picture with the red text written on it.
struct PanelPicture {
  std::string file; // in the program folder
  std::string text;
  int x = 0;
  int y = 0;
};

// Converter picture for a rotation: "tarelplus.bmp" for the plus sign,
// otherwise "tarelminus.bmp"; the text is the rotation as its cell shows it
// (`rotationText`) followed by the degree sign.
PanelPicture converterPicture(long double rotation, const std::string &rotationText);

// Offset picture: "ugolplus.bmp" for the plus sign (the face leaning back),
// otherwise "ugolminus.bmp"; the text is the plumb measure's magnitude in
// whole mm.
PanelPicture offsetPicture(const OffsetDish &dish);

inline constexpr Point kCompassCentre{100, 100};
inline constexpr long double kCompassLengthFactor = 2;
inline constexpr Point kSunShadowCentre{200, 200};
inline constexpr long double kSunShadowLengthFactor = 3;

// The end of a direction line for an azimuth (degrees) from `centre`, its
// length `factor` x 180/pi pixels, in screen coordinates (y down): north
// points down, east to the left, south up, west to the right.
Point compassEndpoint(long double azimuth, Point centre, long double factor);

} // namespace korvane
