/*
 * Turns the azimuth and elevation differences between a centre row and a feed row into the feed
 * converter's horizontal and vertical offsets: the sine of each difference times the whole focal
 * length. The offsets are kept rounded to hundredths, with their texts, and rounded to whole mm
 * for the straight distance. The catalogue overload only looks both rows up by identity and passes
 * them on.
 */
#include "geometry/multifeed.h"

#include "common/numbers.h"

#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr long double kRadiansPerDegree = std::numbers::pi_v<long double> / 180.0L;

long wholeNumber(long double x) { return static_cast<long>(roundHalfEven(x)); }

} // namespace

MultiFeedResult multiFeed(const SatelliteEntry &centre, const SatelliteEntry &feed, long double focusField,
                           char separator) {
  const long focus = wholeNumber(focusField);
  MultiFeedResult result;
  // Example: a focus of 600 and azimuths 3 degrees apart give h = sin 3° × 600 ≈ 31.40.
  const long double h = std::sin((centre.angles.azimuth - feed.angles.azimuth) * kRadiansPerDegree) * focus;
  const long double v = std::sin((centre.angles.elevation - feed.angles.elevation) * kRadiansPerDegree) * focus;
  result.h = roundHundredths(h);
  result.v = roundHundredths(v);
  result.hText = numberText(result.h, separator);
  result.vText = numberText(result.v, separator);
  result.wholeH = wholeNumber(h);
  result.wholeV = wholeNumber(v);
  result.distanceMm = wholeNumber(std::hypot(static_cast<long double>(result.wholeH), result.wholeV));
  return result;
}

std::optional<MultiFeedResult> multiFeed(const SatelliteCatalogue &catalogue, std::optional<int> centreId,
                                          std::optional<int> feedId, long double focusField, char separator) {
  const SatelliteEntry *centre = centreId ? catalogue.find(*centreId) : nullptr;
  const SatelliteEntry *feed = feedId ? catalogue.find(*feedId) : nullptr;
  if (!centre || !feed)
    return std::nullopt;
  return multiFeed(*centre, *feed, focusField, separator);
}

} // namespace korvane
