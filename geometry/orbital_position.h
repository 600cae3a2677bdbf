#pragma once
// An orbital position on the geostationary arc: signed tenths of a degree,
// east positive, the precision every list and catalogue gives positions in.
// 180.0 W and 180.0 E are one place; it is held as 180.0 E (1800), so a value
// lies in -1799..1800 and two values of the same place compare equal.

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

class OrbitalPosition {
public:
  static constexpr int kMaxTenths = 1800;     // 180.0 E, which 180.0 W is too
  static constexpr int kTenthsAround = 3600; // once around the orbit

  // 0.0 E.
  constexpr OrbitalPosition() = default;

  // A position from signed tenths, east positive: -1800..1800 (-1800 becomes
  // 1800); nothing beyond 180 degrees.
  static constexpr std::optional<OrbitalPosition> fromTenths(int tenthsEast) {
    if (tenthsEast < -kMaxTenths || tenthsEast > kMaxTenths)
      return std::nullopt;
    return OrbitalPosition(tenthsEast == -kMaxTenths ? kMaxTenths : tenthsEast);
  }
  // Any count of tenths east of 0.0 E, going round the orbit as often as it
  // takes: 1801 is 179.9 W, -3600 is 0.0 E.
  static constexpr OrbitalPosition wrapped(long long tenthsEast) {
    long long t = tenthsEast % kTenthsAround; // -3599..3599
    if (t > kMaxTenths)
      t -= kTenthsAround;
    else if (t <= -kMaxTenths)
      t += kTenthsAround;
    return OrbitalPosition(static_cast<int>(t));
  }
  // Signed degrees, east positive, rounded to the nearest tenth (halves away
  // from 0); nothing for a value that is not finite or rounds beyond 180.
  static std::optional<OrbitalPosition> fromDegrees(long double degreesEast);
  // The position of a four-digit code counted eastwards ("0192" 19.2 E,
  // "3592" 0.8 W, "1800" 180.0 E); nothing for other texts or codes of 3600
  // and above.
  static std::optional<OrbitalPosition> fromCode(std::string_view code);
  // Reads a position as people type it: degrees with at most one decimal,
  // then E or W in either case, blanks allowed before the letter and around
  // the whole ("19.2E", "19.2 e", "5W", " 0.8 W "); or degrees without a
  // letter, east positive and west with a leading minus ("5.0", "-5.0").
  // Nothing for anything else: a second decimal ("19.25E") is refused rather
  // than rounded, as is a letter with a sign, a comma for the point, or a
  // position beyond 180 degrees. "180W" reads as 180.0 E.
  static std::optional<OrbitalPosition> parse(std::string_view text);

  constexpr int tenthsEast() const { return tenths_; }
  // Whole degrees plus the tenth, negated in the west: -0.8 for 0.8 W.
  long double degreesEast() const;
  constexpr bool isWest() const { return tenths_ < 0; }

  // "19.2E", "0.8W", "0.0E", "180.0E".
  std::string text() const;
  // Four digits of tenths counted eastwards, naming the position's
  // transponder file: "0192" for 19.2 E, "3592" for 0.8 W, "1800" for 180.0 E.
  std::string code() const;

  friend constexpr bool operator==(OrbitalPosition, OrbitalPosition) = default;
  // West to east, 179.9 W first and 180.0 E last. Written out rather than a
  // defaulted <=>: that needs <compare>, which the Qt moc cannot read, and
  // this header reaches the moc through the catalogue's list model.
  friend constexpr bool operator<(OrbitalPosition a, OrbitalPosition b) { return a.tenths_ < b.tenths_; }
  friend constexpr bool operator>(OrbitalPosition a, OrbitalPosition b) { return b < a; }
  friend constexpr bool operator<=(OrbitalPosition a, OrbitalPosition b) { return !(b < a); }
  friend constexpr bool operator>=(OrbitalPosition a, OrbitalPosition b) { return !(a < b); }

private:
  constexpr explicit OrbitalPosition(int tenthsEast) : tenths_(tenthsEast) {}
  int tenths_ = 0;
};

// How far apart two positions lie along the orbit the short way round, in
// tenths: 179.9 W and 179.9 E are 2 apart.
constexpr int separationTenths(OrbitalPosition a, OrbitalPosition b) {
  const int apart = a.tenthsEast() > b.tenthsEast() ? a.tenthsEast() - b.tenthsEast() : b.tenthsEast() - a.tenthsEast();
  return apart < OrbitalPosition::kTenthsAround - apart ? apart : OrbitalPosition::kTenthsAround - apart;
}

// Within this many tenths of a degree two positions name the same satellite:
// a position read from the air, rounded by the network that broadcast it, and
// the catalogue's position of the satellite meant.
inline constexpr int kSameSatelliteTenths = 3;

constexpr bool sameSatellite(OrbitalPosition a, OrbitalPosition b) {
  return separationTenths(a, b) <= kSameSatelliteTenths;
}

} // namespace korvane
