#pragma once
// Angle: an angle held as unsigned 16-bit degrees, minutes and seconds plus a
// sign flag, as the sun-time component keeps its site. Latitude and
// Longitude differ only in how they fold large degree values and in which
// hemisphere sets the sign flag.
//
// Every setter stores only when the value differs, and the change callback
// runs once per setter call in which any field actually changed.

#include <cstdint>
#include <functional>

namespace korvane {

class Angle {
public:
  using ChangeHandler = std::function<void()>;

  virtual ~Angle() = default;

  std::uint16_t degrees() const { return degrees_; }
  std::uint16_t minutes() const { return minutes_; }
  std::uint16_t seconds() const { return seconds_; }
  bool negative() const { return negative_; }

  // Stores v folded by the kind's rule, then modulo 360.
  void setDegrees(std::uint16_t v);
  // Below 60 stored as is; otherwise v mod 60 is stored and v div 60 carries
  // into the degrees (with the kind's folding rule).
  void setMinutes(std::uint16_t v);
  // Likewise, carrying into the minutes.
  void setSeconds(std::uint16_t v);
  void setNegative(bool negative);

  // Degrees + Minutes/60 + Seconds/3600, negated when the sign flag is set.
  long double decimalDegrees() const;
  // Sign flag := x < 0; with a = |x|: Degrees := trunc(a), Minutes :=
  // trunc(frac(a) * 60), Seconds := trunc(frac(frac(a) * 60) * 60), in this
  // order through the setters (55.7522 becomes 55 45' 7"). A value within
  // rounding noise below a whole second counts as that second.
  void setDecimalDegrees(long double x);

  // Copies the other angle's decimal degrees through setDecimalDegrees.
  void assign(const Angle &other) { setDecimalDegrees(other.decimalDegrees()); }

  void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

protected:
  Angle() = default;
  Angle(const Angle &) = default;
  Angle &operator=(const Angle &) = default;

  // Folds a degree value before it is stored: none for a plain angle.
  virtual std::uint32_t foldDegrees(std::uint32_t v) const { return v; }

private:
  // Each returns true when a field changed; the public setters notify once.
  bool storeDegrees(std::uint32_t v);
  bool storeMinutes(std::uint32_t v);
  bool storeSeconds(std::uint32_t v);
  void notify() const;

  std::uint16_t degrees_ = 0;
  std::uint16_t minutes_ = 0;
  std::uint16_t seconds_ = 0;
  bool negative_ = false;
  ChangeHandler onChange_;
};

enum class LatitudeDir { dNorth = 0, dSouth = 1 };
enum class LongitudeDir { dWest = 0, dEast = 1 };

// Latitude: south sets the sign flag; degrees above 90 lose 90 until they are
// at most 90 (91 -> 1, 180 -> 90, 181 -> 1).
class Latitude : public Angle {
public:
  Latitude() = default;
  LatitudeDir dir() const { return negative() ? LatitudeDir::dSouth : LatitudeDir::dNorth; }
  void setDir(LatitudeDir d) { setNegative(d == LatitudeDir::dSouth); }

protected:
  std::uint32_t foldDegrees(std::uint32_t v) const override;
};

// Longitude: west sets the sign flag (east positive, west negative, as
// everywhere in the program); degrees above 180 lose 180 until they are at
// most 180 (200 -> 20).
class Longitude : public Angle {
public:
  Longitude() = default;
  LongitudeDir dir() const { return negative() ? LongitudeDir::dWest : LongitudeDir::dEast; }
  void setDir(LongitudeDir d) { setNegative(d == LongitudeDir::dWest); }

protected:
  std::uint32_t foldDegrees(std::uint32_t v) const override;
};

} // namespace korvane
