#include "app/views/dish_pictures.h"

#include "common/numbers.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace korvane {

PanelPicture converterPicture(long double rotation, const std::string &rotationText) {
  const std::string text = rotationText + kDegreeSuffix;
  if (converterSign(rotation) == PanelSign::Plus)
    return {"tarelplus.bmp", text, 25, 187};
  return {"tarelminus.bmp", text, 100, 187};
}

PanelPicture offsetPicture(const OffsetDish &dish) {
  const std::string text = std::to_string(std::labs(dish.plumbWholeMm)) + kMillimetreSuffix;
  if (offsetSign(dish) == PanelSign::Plus)
    return {"ugolplus.bmp", text, 53, 8};
  return {"ugolminus.bmp", text, 56, 173};
}

Point compassEndpoint(long double azimuth, Point centre, long double factor) {
  constexpr long double kRadiansPerDegree = std::numbers::pi_v<long double> / 180.0L;
  const long double length = factor * (180.0L / std::numbers::pi_v<long double>);
  const long double angle = (azimuth + 90.0L) * kRadiansPerDegree;
  return {centre.x + static_cast<int>(roundHalfEven(length * std::cos(angle))),
          centre.y + static_cast<int>(roundHalfEven(length * std::sin(angle)))};
}

} // namespace korvane
