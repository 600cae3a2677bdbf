#pragma once
// Angles as the sun-time component keeps its site: unsigned 16-bit degrees,
// minutes and seconds plus a sign flag. An angle is a value: it is made by a
// factory or derived from another one (withDegrees, withMinutes, ...), never
// changed in place, so whoever holds one decides when it counts as changed.
//
// Latitude and Longitude differ only in how they fold large degree values and
// in which hemisphere sets the sign flag. The folding and carrying rules are
// those of the stored words the component keeps (a degree value above the
// kind's limit loses the limit until it fits; 60 minutes carry one degree).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace korvane {

template <class Derived, std::uint32_t FoldLimit> class AngleValue {
public:
  constexpr AngleValue() = default;

  // Sign flag := x < 0; with a = |x|: degrees := trunc(a), minutes :=
  // trunc(frac(a) * 60), seconds := trunc(frac(frac(a) * 60) * 60), through
  // the folding rules (55.7522 becomes 55 45' 7"). A value within rounding
  // noise below a whole second counts as that second, so that an angle's own
  // decimal degrees give the same angle back.
  static Derived fromDecimalDegrees(long double x) {
    long double total = std::fabs(x) * 3600.0L;
    const long double nearest = std::round(total);
    if (std::fabs(total - nearest) < 1e-6L)
      total = nearest;
    // Out-of-range values keep their low 16 bits, like the stored words.
    const long double limit = 4294967296.0L * 3600.0L;
    const std::uint64_t s = std::isfinite(total) && total < limit ? static_cast<std::uint64_t>(total) : 0u;
    return Derived()
        .withNegative(x < 0)
        .withDegrees(static_cast<std::uint16_t>(s / 3600))
        .withMinutes(static_cast<std::uint16_t>(s / 60 % 60))
        .withSeconds(static_cast<std::uint16_t>(s % 60));
  }

  std::uint16_t degrees() const { return degrees_; }
  std::uint16_t minutes() const { return minutes_; }
  std::uint16_t seconds() const { return seconds_; }
  bool negative() const { return negative_; }

  // Degrees + minutes/60 + seconds/3600, negated when the sign flag is set.
  long double decimalDegrees() const {
    const long double a = degrees_ + minutes_ / 60.0L + seconds_ / 3600.0L;
    return negative_ ? -a : a;
  }

  // The same angle with v degrees, folded by the kind's rule, then modulo 360.
  Derived withDegrees(std::uint32_t v) const {
    Derived out = self();
    // A carry can push the value past 16 bits; the word keeps the low 16.
    out.degrees_ = static_cast<std::uint16_t>(fold(v & 0xFFFFu) % 360);
    return out;
  }
  // Below 60 taken as is; otherwise v mod 60, and v div 60 carries into the
  // degrees (with the kind's folding rule).
  Derived withMinutes(std::uint32_t v) const {
    Derived out = self();
    out.minutes_ = static_cast<std::uint16_t>(v % 60);
    return v < 60 ? out : out.withDegrees(degrees_ + v / 60);
  }
  // Likewise, carrying into the minutes.
  Derived withSeconds(std::uint32_t v) const {
    Derived out = self();
    out.seconds_ = static_cast<std::uint16_t>(v % 60);
    return v < 60 ? out : out.withMinutes(minutes_ + v / 60);
  }
  Derived withNegative(bool negative) const {
    Derived out = self();
    out.negative_ = negative;
    return out;
  }

  // 55°45'07" (with a leading "-" for a set sign flag on a plain angle; the
  // hemisphere kinds add their letter instead).
  std::string dmsText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u\u00b0%02u'%02u\"", unsigned(degrees_), unsigned(minutes_), unsigned(seconds_));
    return buf;
  }

  friend bool operator==(const AngleValue &, const AngleValue &) = default;

private:
  static std::uint32_t fold(std::uint32_t v) {
    if constexpr (FoldLimit != 0)
      while (v > FoldLimit)
        v -= FoldLimit;
    return v;
  }
  const Derived &self() const { return static_cast<const Derived &>(*this); }

  std::uint16_t degrees_ = 0;
  std::uint16_t minutes_ = 0;
  std::uint16_t seconds_ = 0;
  bool negative_ = false;
};

// A plain angle: no folding below 360.
class Angle : public AngleValue<Angle, 0> {
public:
  std::string text() const { return (negative() ? "-" : "") + dmsText(); }
};

enum class LatitudeDir { dNorth = 0, dSouth = 1 };
enum class LongitudeDir { dWest = 0, dEast = 1 };

// Latitude: south sets the sign flag; degrees above 90 lose 90 until they are
// at most 90 (91 -> 1, 180 -> 90, 181 -> 1).
class Latitude : public AngleValue<Latitude, 90> {
public:
  LatitudeDir dir() const { return negative() ? LatitudeDir::dSouth : LatitudeDir::dNorth; }
  Latitude withDir(LatitudeDir d) const { return withNegative(d == LatitudeDir::dSouth); }
  std::string text() const { return dmsText() + (negative() ? " S" : " N"); }
};

// Longitude: west sets the sign flag (east positive, west negative, as
// everywhere in the program); degrees above 180 lose 180 until they are at
// most 180 (200 -> 20).
class Longitude : public AngleValue<Longitude, 180> {
public:
  LongitudeDir dir() const { return negative() ? LongitudeDir::dWest : LongitudeDir::dEast; }
  Longitude withDir(LongitudeDir d) const { return withNegative(d == LongitudeDir::dWest); }
  std::string text() const { return dmsText() + (negative() ? " W" : " E"); }
};

} // namespace korvane
