#pragma once
// What the multi-feed picture draws: the dish picture has one pixel per
// millimetre, the central converter centred at (300, 230); the feed's
// converter is drawn where the multi-feed offsets put it, or on the rim where
// that place lies off the dish, each with its text placed clear of the others.

#include "app/views/dish_pictures.h"
#include "geometry/multifeed.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

inline constexpr Point kCentreConverter{300, 230};

// The rim of the dish drawn on the picture (tarelbig.bmp): an ellipse about
// pixel (300, 200), 196 mm to either side and 188 mm up and down.
inline constexpr Point kDishMiddle{300, 200};
inline constexpr int kDishHalfWidth = 196;
inline constexpr int kDishHalfHeight = 188;
// The largest converter size: the circle of a larger one, drawn on the
// central converter, would reach past the lower rim, 158 mm below it (the
// nearest point of the rim).
inline constexpr int kMaxConverterMm = 316;

// A converter on the picture: the circle in the box centre +- radius, and the
// two lines centre +- arm across it.
struct ConverterMark {
  Point centre;
  int radius = 0;
  int arm = 0;
  friend bool operator==(const ConverterMark &, const ConverterMark &) = default;
};

// The offsets and what the picture draws for them.
struct MultiFeedPicture : MultiFeedResult {
  ConverterMark centreMark;
  std::string centreLabel; // "75.0E"
  Point centreLabelAt;
  // The feed's converter; where its place lies off the dish, it is drawn on
  // the rim, where the line from the central converter towards it leaves the
  // dish.
  ConverterMark feedMark;
  bool offDish = false;
  std::string feedText; // "13.0E Hor.: 61 mm Vert.: -3 mm"
  Point feedTextAt;    // 2 right of and 40 above the drawn feed converter
};

// The picture for a centre and a feed row. `focusField` and `converterField`
// are the field values (rounded to integers, ties to even).
MultiFeedPicture multiFeedPicture(const SatelliteEntry &centre, const SatelliteEntry &feed, long double focusField,
                                   long double converterField, char separator);

// The same for rows chosen by identity; empty when either is missing or not a
// row ("Please select satellite first").
std::optional<MultiFeedPicture> multiFeedPicture(const SatelliteCatalogue &catalogue, std::optional<int> centreId,
                                                  std::optional<int> feedId, long double focusField,
                                                  long double converterField, char separator);

// What "Clear" draws on the reloaded dish picture: the central converter at
// fixed size and, when a centre row is chosen, its display label.
struct MultiFeedClear {
  ConverterMark mark;
  std::optional<std::string> label;
  Point labelAt;
};
MultiFeedClear multiFeedClear(const SatelliteCatalogue &catalogue, std::optional<int> centreId);

// Whether a point of the picture lies on the drawn dish (on its rim or inside).
bool onDish(Point p);

// The point where the line from the central converter towards `p` crosses the
// dish's rim, to the nearest pixel; the central converter itself for `p` on
// it.
Point rimPointTowards(Point p);

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool intersects(const Rect &other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
  }
  friend bool operator==(const Rect &, const Rect &) = default;
};

// Where a text box of `width` x `height` goes that is wanted with its
// top-left corner at `wanted`, on a picture of `pictureWidth` x
// `pictureHeight`: the place nearest to the wanted one (first moved inside
// the picture, one pixel clear of its right edge) that lies inside the
// picture and meets none of the `taken` boxes, trying whole lines up and down
// and steps of 8 pixels sideways. A place below counts twice its distance (a
// text stands above the converter it names); of two places equally near, the
// one above. Empty when no place is free.
std::optional<Rect> placeLabel(Point wanted, int width, int height, int pictureWidth, int pictureHeight,
                                const std::vector<Rect> &taken);

} // namespace korvane
