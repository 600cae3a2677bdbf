#pragma once
// The numbers of the "Align dish" panel: the offset dish geometry for the
// entered width and height, which way the converter and offset pictures show
// it, and the angle between the satellite and the sun. The pictures and where
// things are drawn on them are the view's.

#include "geometry/satellite_entry.h"

#include <optional>
#include <string>

namespace korvane {

// Unit texts written after angles and lengths on the panel: the degree sign
// (UTF-8) and " mm".
inline constexpr const char *kDegreeSuffix = "\u00b0";
inline constexpr const char *kMillimetreSuffix = " mm";

// The height/width ratio assumed for a dish entered with a width not below
// its height, by the whole width in mm.
long double dishRatio(long widthMm);

struct OffsetDish {
  // Degrees between the beam and the normal of the dish's aperture (the plane
  // of its rim): the beam's elevation when the face stands vertical. Unrounded.
  long double offsetAngle;
  // L = elevation - offset angle, degrees, unrounded: the face's lean from the
  // vertical, positive when it leans back (looks up, its top rim further back
  // than its bottom rim), negative when it leans forward.
  long double tilt;
  // X = H sin(L), mm, unrounded: how far the bottom rim stands in front of the
  // point plumb below the top rim (behind it when negative).
  long double plumbMm;
  long plumbWholeMm; // X rounded to an integer, ties to even
};

// Given:
//   widthField, heightField  the W and H fields in mm, each rounded to an
//                            integer (ties to even)
//   elevation                the satellite's elevation, degrees
// Returned: the offset dish geometry; empty when a size is not positive, since
//   the offset angle then has no meaning.
// Notes: the satellite sees the oval rim as a circle W across, so the rim's
//   height H is foreshortened by the cosine of the offset angle:
//   offset = acos(W / H) for W < H. A width not below the height tells nothing
//   of the oval: the height is taken as W k with k from the ratio table, that
//   is offset = acos(1 / k).
std::optional<OffsetDish> offsetDish(long double widthField, long double heightField, long double elevation);

// Which of its two pictures the panel shows for a value: the plus picture or
// the minus one.
enum class PanelSign { Plus, Minus };

// The converter picture's: plus for a rotation above 0, otherwise minus.
PanelSign converterSign(long double rotation);

// The offset picture's: plus (the face leaning back) when the face tilt,
// rounded to hundredths as shown, is above 0, otherwise minus (leaning
// forward or upright), so that a face shown as "0°" is never drawn leaning
// back.
PanelSign offsetSign(const OffsetDish &dish);

// The panel's value labels (offset, tilt, plumb measure) as they are shown.
struct OffsetDishTexts {
  std::string offset; // "22.62°"
  std::string tilt;   // "2.75°"
  std::string plumb;  // "31 mm"
};
OffsetDishTexts offsetDishTexts(const OffsetDish &dish, char separator);

// "Sun - Sat": the sun's azimuth rounded to hundredths less the satellite's
// azimuth, reduced into [0, 360). Worked in whole hundredths, so two equal
// values give exactly 0 and a southern site's negative azimuths stay in range.
long double satSunDifference(long double sunAzimuth, long double satelliteAzimuth);

} // namespace korvane
