#include "sun/angle.h"

#include <cmath>

namespace korvane {

bool Angle::storeDegrees(std::uint32_t v) {
  // A carry can push the value past 16 bits; the field keeps the low 16 bits,
  // as the stored word would.
  v = foldDegrees(v & 0xFFFFu);
  if (v == degrees_)
    return false;
  const auto stored = static_cast<std::uint16_t>(v % 360);
  const bool changed = stored != degrees_;
  degrees_ = stored;
  return changed;
}

bool Angle::storeMinutes(std::uint32_t v) {
  if (v == minutes_)
    return false;
  if (v < 60) {
    minutes_ = static_cast<std::uint16_t>(v);
    return true;
  }
  const auto rest = static_cast<std::uint16_t>(v % 60);
  const bool changed = rest != minutes_;
  minutes_ = rest;
  return storeDegrees(degrees_ + v / 60) || changed;
}

bool Angle::storeSeconds(std::uint32_t v) {
  if (v == seconds_)
    return false;
  if (v < 60) {
    seconds_ = static_cast<std::uint16_t>(v);
    return true;
  }
  const auto rest = static_cast<std::uint16_t>(v % 60);
  const bool changed = rest != seconds_;
  seconds_ = rest;
  return storeMinutes(minutes_ + v / 60) || changed;
}

void Angle::notify() const {
  if (onChange_)
    onChange_();
}

void Angle::setDegrees(std::uint16_t v) {
  if (storeDegrees(v))
    notify();
}

void Angle::setMinutes(std::uint16_t v) {
  if (storeMinutes(v))
    notify();
}

void Angle::setSeconds(std::uint16_t v) {
  if (storeSeconds(v))
    notify();
}

void Angle::setNegative(bool negative) {
  if (negative == negative_)
    return;
  negative_ = negative;
  notify();
}

long double Angle::decimalDegrees() const {
  const long double a = degrees_ + minutes_ / 60.0L + seconds_ / 3600.0L;
  return negative_ ? -a : a;
}

void Angle::setDecimalDegrees(long double x) {
  setNegative(x < 0);
  // Whole seconds of |x|, truncated. A value a hair below a whole second by
  // rounding alone (an angle's own decimal degrees read back) counts as that
  // second, so that copying an angle keeps it.
  long double total = std::fabs(x) * 3600.0L;
  const long double nearest = std::round(total);
  if (std::fabs(total - nearest) < 1e-6L)
    total = nearest;
  // Out-of-range values keep their low 16 bits, like the stored words.
  const long double limit = 4294967296.0L * 3600.0L;
  const std::uint64_t s = std::isfinite(total) && total < limit ? static_cast<std::uint64_t>(total) : 0u;
  setDegrees(static_cast<std::uint16_t>(s / 3600));
  setMinutes(static_cast<std::uint16_t>(s / 60 % 60));
  setSeconds(static_cast<std::uint16_t>(s % 60));
}

std::uint32_t Latitude::foldDegrees(std::uint32_t v) const {
  while (v > 90)
    v -= 90;
  return v;
}

std::uint32_t Longitude::foldDegrees(std::uint32_t v) const {
  while (v > 180)
    v -= 180;
  return v;
}

} // namespace korvane
