#pragma once
// Where the second converter of a multi-feed dish sits relative to the
// central one, from the two satellites' azimuth and elevation and the dish's
// focal length, and what the multi-feed picture draws for it. The picture has
// one pixel per millimetre; the central converter is centred at (300, 230).

#include "geometry/dish_panel.h"
#include "geometry/satellite_catalogue.h"

#include <optional>
#include <string>

namespace korvane {

inline constexpr TPoint kCentreConverter{300, 230};

// A converter on the picture: the circle in the box centre +- radius, and the
// two lines centre +- arm across it.
struct TConverterMark {
  TPoint centre;
  int radius = 0;
  int arm = 0;
  friend bool operator==(const TConverterMark &, const TConverterMark &) = default;
};

struct TMultiFeedResult {
  long double h = 0; // horizontal offset, mm, rounded to hundredths
  long double v = 0; // vertical offset, mm, rounded to hundredths
  std::string hText; // the "X:" value
  std::string vText; // the "Y:" value
  long wholeH = 0;   // the offsets rounded to whole mm (from the unrounded values)
  long wholeV = 0;
  TConverterMark centreMark;
  std::string centreLabel; // "75.0E"
  TPoint centreLabelAt;
  TConverterMark feedMark;
  std::string feedText; // "13.0E Hor.: 61 mm Vert.: -3 mm"
  TPoint feedTextAt;
};

// The calculation for a centre and a feed row. `focusField` and
// `converterField` are the field values (rounded to integers, ties to even).
// Empty when an azimuth or elevation cell does not read as a number.
std::optional<TMultiFeedResult> multiFeed(const TSatelliteEntry &centre, const TSatelliteEntry &feed,
                                          long double focusField, long double converterField, char separator);

// The same for rows chosen by identity; empty when either is missing or not a
// row ("Please select satellite first").
std::optional<TMultiFeedResult> multiFeed(const SatelliteCatalogue &catalogue, std::optional<int> centreId,
                                          std::optional<int> feedId, long double focusField, long double converterField,
                                          char separator);

// What "Clear" draws on the reloaded dish picture: the central converter at
// fixed size and, when a centre row is chosen, its display label.
struct TMultiFeedClear {
  TConverterMark mark;
  std::optional<std::string> label;
  TPoint labelAt;
};
TMultiFeedClear multiFeedClear(const SatelliteCatalogue &catalogue, std::optional<int> centreId);

} // namespace korvane
