#pragma once
// TAngle: an angle held as unsigned 16-bit degrees, minutes and seconds plus a
// sign flag, as the sun-time component keeps its site. TLatitude and
// TLongitude differ only in how they fold large degree values and in which
// hemisphere sets the sign flag.
//
// Every setter stores only when the value differs, and the change callback
// runs once per setter call in which any field actually changed.

#include <cstdint>
#include <functional>

namespace korvane {

class TAngle {
public:
  using ChangeHandler = std::function<void()>;

  virtual ~TAngle() = default;

  std::uint16_t Degrees() const { return degrees_; }
  std::uint16_t Minutes() const { return minutes_; }
  std::uint16_t Seconds() const { return seconds_; }
  bool Negative() const { return negative_; }

  // Stores v folded by the kind's rule, then modulo 360.
  void setDegrees(std::uint16_t v);
  // Below 60 stored as is; otherwise v mod 60 is stored and v div 60 carries
  // into the degrees (with the kind's folding rule).
  void setMinutes(std::uint16_t v);
  // Likewise, carrying into the minutes.
  void setSeconds(std::uint16_t v);
  void setNegative(bool negative);

  // Degrees + Minutes/60 + Seconds/3600, negated when the sign flag is set.
  long double DecimalDegrees() const;
  // Sign flag := x < 0; with a = |x|: Degrees := trunc(a), Minutes :=
  // trunc(frac(a) * 60), Seconds := trunc(frac(frac(a) * 60) * 60), in this
  // order through the setters (55.7522 becomes 55 45' 7"). A value within
  // rounding noise below a whole second counts as that second.
  void setDecimalDegrees(long double x);

  // Copies the other angle's decimal degrees through setDecimalDegrees.
  void assign(const TAngle &other) { setDecimalDegrees(other.DecimalDegrees()); }

  void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

protected:
  TAngle() = default;
  TAngle(const TAngle &) = default;
  TAngle &operator=(const TAngle &) = default;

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

enum class TLatitudeDir { dNorth = 0, dSouth = 1 };
enum class TLongitudeDir { dWest = 0, dEast = 1 };

// Latitude: south sets the sign flag; degrees above 90 lose 90 until they are
// at most 90 (91 -> 1, 180 -> 90, 181 -> 1).
class TLatitude : public TAngle {
public:
  TLatitude() = default;
  TLatitudeDir Dir() const { return Negative() ? TLatitudeDir::dSouth : TLatitudeDir::dNorth; }
  void setDir(TLatitudeDir d) { setNegative(d == TLatitudeDir::dSouth); }

protected:
  std::uint32_t foldDegrees(std::uint32_t v) const override;
};

// Longitude: west sets the sign flag (east positive, west negative, as
// everywhere in the program); degrees above 180 lose 180 until they are at
// most 180 (200 -> 20).
class TLongitude : public TAngle {
public:
  TLongitude() = default;
  TLongitudeDir Dir() const { return Negative() ? TLongitudeDir::dWest : TLongitudeDir::dEast; }
  void setDir(TLongitudeDir d) { setNegative(d == TLongitudeDir::dWest); }

protected:
  std::uint32_t foldDegrees(std::uint32_t v) const override;
};

} // namespace korvane
