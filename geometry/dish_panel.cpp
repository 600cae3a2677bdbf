#include "geometry/dish_panel.h"

#include "common/numbers.h"

#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr long double kRadiansPerDegree = std::numbers::pi_v<long double> / 180.0L;

long wholeNumber(long double x) { return static_cast<long>(roundHalfEven(x)); }

long long hundredthsOf(long double x) { return static_cast<long long>(roundHalfEven(x * 100.0L)); }

} // namespace

long double dishRatio(long widthMm) {
  if (widthMm < 600)
    return 1.08L;
  if (widthMm < 900)
    return 1.083L;
  if (widthMm < 1200)
    return 1.1L;
  return 1.116L;
}

std::optional<OffsetDish> offsetDish(long double widthField, long double heightField, long double elevation) {
  const long w = wholeNumber(widthField);
  const long h = wholeNumber(heightField);
  if (w <= 0 || h <= 0)
    return std::nullopt;
  // Seen from the satellite the rim is a circle W across: its height H is
  // foreshortened to W by the cosine of the offset angle. A dish narrower than
  // high shows that in its own sizes; for the others the table gives H / W.
  const long double cosine = w < h ? static_cast<long double>(w) / h : 1.0L / dishRatio(w);
  OffsetDish dish{};
  dish.offsetAngle = std::acos(cosine) / kRadiansPerDegree;
  dish.tilt = elevation - dish.offsetAngle;
  dish.plumbMm = h * std::sin(dish.tilt * kRadiansPerDegree);
  dish.plumbWholeMm = wholeNumber(dish.plumbMm);
  return dish;
}

PanelSign converterSign(long double rotation) { return rotation > 0 ? PanelSign::Plus : PanelSign::Minus; }

PanelSign offsetSign(const OffsetDish &dish) {
  return roundHundredths(dish.tilt) > 0 ? PanelSign::Plus : PanelSign::Minus;
}

OffsetDishTexts offsetDishTexts(const OffsetDish &dish, char separator) {
  return {numberText(roundHundredths(dish.offsetAngle), separator) + kDegreeSuffix,
          numberText(roundHundredths(dish.tilt), separator) + kDegreeSuffix,
          std::to_string(dish.plumbWholeMm) + kMillimetreSuffix};
}

long double satSunDifference(long double sunAzimuth, long double satelliteAzimuth) {
  long long d = (hundredthsOf(sunAzimuth) - hundredthsOf(satelliteAzimuth)) % 36000;
  if (d < 0)
    d += 36000;
  return d / 100.0L;
}

} // namespace korvane
