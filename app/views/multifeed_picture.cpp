#include "app/views/multifeed_picture.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

long wholeNumber(long double x) { return static_cast<long>(roundHalfEven(x)); }

} // namespace

MultiFeedPicture multiFeedPicture(const SatelliteEntry &centre, const SatelliteEntry &feed, long double focusField,
                                   long double converterField, char separator) {
  MultiFeedPicture result;
  static_cast<MultiFeedResult &>(result) = multiFeed(centre, feed, focusField, separator);

  const long converter = wholeNumber(converterField);
  const int arm = static_cast<int>(converter);
  const int radius = static_cast<int>(converter / 2); // truncated toward zero

  result.centreMark = {kCentreConverter, radius, arm};
  result.centreLabel = positionLabel(centre);
  result.centreLabelAt = {kCentreConverter.x + 2, kCentreConverter.y - 40};

  const Point place{kCentreConverter.x - static_cast<int>(result.wholeH),
                     kCentreConverter.y - static_cast<int>(result.wholeV)};
  result.offDish = !onDish(place);
  const Point at = result.offDish ? rimPointTowards(place) : place;
  result.feedMark = {at, radius, arm};
  result.feedText = positionLabel(feed) + " Hor.: " + std::to_string(result.wholeH) + " mm " +
                    "Vert.: " + std::to_string(result.wholeV) + " mm";
  result.feedTextAt = {at.x + 2, at.y - 40};
  return result;
}

std::optional<MultiFeedPicture> multiFeedPicture(const SatelliteCatalogue &catalogue, std::optional<int> centreId,
                                                  std::optional<int> feedId, long double focusField,
                                                  long double converterField, char separator) {
  const SatelliteEntry *centre = centreId ? catalogue.find(*centreId) : nullptr;
  const SatelliteEntry *feed = feedId ? catalogue.find(*feedId) : nullptr;
  if (!centre || !feed)
    return std::nullopt;
  return multiFeedPicture(*centre, *feed, focusField, converterField, separator);
}

MultiFeedClear multiFeedClear(const SatelliteCatalogue &catalogue, std::optional<int> centreId) {
  MultiFeedClear clear{{kCentreConverter, 20, 40}, std::nullopt, {302, 232}};
  if (const SatelliteEntry *centre = centreId ? catalogue.find(*centreId) : nullptr)
    clear.label = displayLabel(*centre);
  return clear;
}

bool onDish(Point p) {
  const long double x = static_cast<long double>(p.x - kDishMiddle.x) / kDishHalfWidth;
  const long double y = static_cast<long double>(p.y - kDishMiddle.y) / kDishHalfHeight;
  return x * x + y * y <= 1.0L;
}

Point rimPointTowards(Point p) {
  // The line c + t d from the central converter c towards p meets the rim
  // ((x - mx) / a)^2 + ((y - my) / b)^2 = 1 where A t^2 + B t + C = 0; c lies
  // inside the rim (C < 0), so the positive root is the crossing towards p.
  const long double dx = p.x - kCentreConverter.x;
  const long double dy = p.y - kCentreConverter.y;
  if (dx == 0 && dy == 0)
    return kCentreConverter;
  const long double a2 = static_cast<long double>(kDishHalfWidth) * kDishHalfWidth;
  const long double b2 = static_cast<long double>(kDishHalfHeight) * kDishHalfHeight;
  const long double ox = kCentreConverter.x - kDishMiddle.x;
  const long double oy = kCentreConverter.y - kDishMiddle.y;
  const long double A = dx * dx / a2 + dy * dy / b2;
  const long double B = 2 * (ox * dx / a2 + oy * dy / b2);
  const long double C = ox * ox / a2 + oy * oy / b2 - 1;
  const long double t = (-B + std::sqrt(B * B - 4 * A * C)) / (2 * A);
  return {kCentreConverter.x + static_cast<int>(wholeNumber(t * dx)),
          kCentreConverter.y + static_cast<int>(wholeNumber(t * dy))};
}

std::optional<Rect> placeLabel(Point wanted, int width, int height, int pictureWidth, int pictureHeight,
                                const std::vector<Rect> &taken) {
  constexpr int kSideStep = 8;
  const int lastLeft = std::max(0, pictureWidth - width - 1);
  const int lastTop = std::max(0, pictureHeight - height);
  const int left0 = std::clamp(wanted.x, 0, lastLeft);
  const int top0 = std::clamp(wanted.y, 0, lastTop);
  const int line = std::max(1, height);
  // Whole lines above and below the first place, and the sideways steps,
  // each with the picture's last place on that side.
  std::vector<int> tops, lefts;
  for (int top = top0 - ((top0) / line) * line; top <= lastTop; top += line)
    tops.push_back(top);
  tops.push_back(lastTop);
  for (int left = left0 - (left0 / kSideStep) * kSideStep; left <= lastLeft; left += kSideStep)
    lefts.push_back(left);
  lefts.push_back(lastLeft);

  std::optional<Rect> best;
  long long bestDistance = 0;
  for (const int top : tops)
    for (const int left : lefts) {
      // A place below counts twice as far: the converter a text names lies
      // below it.
      const long long dx = left - left0, dy = (top - top0) * (top > top0 ? 2 : 1);
      const long long distance = dx * dx + dy * dy;
      // Nearer first; equally near, the higher place.
      if (best && (distance > bestDistance || (distance == bestDistance && top >= best->y)))
        continue;
      const Rect box{left, top, width, height};
      if (std::none_of(taken.begin(), taken.end(), [&](const Rect &t) { return t.intersects(box); })) {
        best = box;
        bestDistance = distance;
      }
    }
  return best;
}

} // namespace korvane
