#include "geometry/multifeed.h"

#include "common/numbers.h"

#include <cmath>
#include <numbers>

namespace korvane {
namespace {

constexpr long double kRadiansPerDegree = std::numbers::pi_v<long double> / 180.0L;

long wholeNumber(long double x) { return static_cast<long>(roundHalfEven(x)); }

bool cellNumber(const TSatelliteEntry &row, int cell, char separator, long double &value) {
  return parseNumber(row.cells[static_cast<std::size_t>(cell)], value, separator);
}

} // namespace

std::optional<TMultiFeedResult> multiFeed(const TSatelliteEntry &centre, const TSatelliteEntry &feed,
                                          long double focusField, long double converterField, char separator) {
  long double centreAzimuth = 0, centreElevation = 0, feedAzimuth = 0, feedElevation = 0;
  if (!cellNumber(centre, kAzimuthCell, separator, centreAzimuth) ||
      !cellNumber(centre, kElevationCell, separator, centreElevation) ||
      !cellNumber(feed, kAzimuthCell, separator, feedAzimuth) ||
      !cellNumber(feed, kElevationCell, separator, feedElevation))
    return std::nullopt;

  const long converter = wholeNumber(converterField);
  const int arm = static_cast<int>(converter);
  const int radius = static_cast<int>(converter / 2); // truncated toward zero
  const long focus = wholeNumber(focusField);

  TMultiFeedResult result;
  const long double h = std::sin((centreAzimuth - feedAzimuth) * kRadiansPerDegree) * focus;
  const long double v = std::sin((centreElevation - feedElevation) * kRadiansPerDegree) * focus;
  result.h = roundHundredths(h);
  result.v = roundHundredths(v);
  result.hText = numberText(result.h, separator);
  result.vText = numberText(result.v, separator);
  result.wholeH = wholeNumber(h);
  result.wholeV = wholeNumber(v);

  result.centreMark = {kCentreConverter, radius, arm};
  result.centreLabel = positionLabel(centre);
  result.centreLabelAt = {kCentreConverter.x + 2, kCentreConverter.y - 40};

  const TPoint at{kCentreConverter.x - static_cast<int>(result.wholeH),
                  kCentreConverter.y - static_cast<int>(result.wholeV)};
  result.feedMark = {at, radius, arm};
  result.feedText = positionLabel(feed) + " Hor.: " + std::to_string(result.wholeH) + " mm " +
                    "Vert.: " + std::to_string(result.wholeV) + " mm";
  result.feedTextAt = {at.x + 2, at.y - 40};
  return result;
}

std::optional<TMultiFeedResult> multiFeed(const SatelliteCatalogue &catalogue, std::optional<int> centreId,
                                          std::optional<int> feedId, long double focusField, long double converterField,
                                          char separator) {
  const TSatelliteEntry *centre = centreId ? catalogue.find(*centreId) : nullptr;
  const TSatelliteEntry *feed = feedId ? catalogue.find(*feedId) : nullptr;
  if (!centre || !feed)
    return std::nullopt;
  return multiFeed(*centre, *feed, focusField, converterField, separator);
}

TMultiFeedClear multiFeedClear(const SatelliteCatalogue &catalogue, std::optional<int> centreId) {
  TMultiFeedClear clear{{kCentreConverter, 20, 40}, std::nullopt, {302, 232}};
  if (const TSatelliteEntry *centre = centreId ? catalogue.find(*centreId) : nullptr)
    clear.label = displayLabel(*centre);
  return clear;
}

} // namespace korvane
