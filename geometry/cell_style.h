#pragma once
// How the satellite list colours its cells: a satellite on or below the
// horizon is greyed as a whole; otherwise the computed cells are highlighted
// and the sun time is marked when the sun passes the satellite's azimuth in
// daylight.

#include "geometry/satellite_entry.h"
#include "sun/sun_events.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct TRgb {
  std::uint8_t r, g, b;
  friend bool operator==(TRgb, TRgb) = default;
};

inline constexpr TRgb kSilver{192, 192, 192};
inline constexpr TRgb kWhite{255, 255, 255};
inline constexpr TRgb kTeal{0, 128, 128};
inline constexpr TRgb kNavy{0, 0, 128};
inline constexpr TRgb kSkyBlue{166, 202, 240};
inline constexpr TRgb kBlue{0, 0, 255};
inline constexpr TRgb kYellow{255, 255, 0};
inline constexpr TRgb kGrey{128, 128, 128};

enum class CellFont { ListDefault, BoldTahoma };

// An empty colour means the list's own.
struct TCellStyle {
  std::optional<TRgb> text;
  std::optional<TRgb> background;
  CellFont font = CellFont::ListDefault;
  friend bool operator==(const TCellStyle &, const TCellStyle &) = default;
};

// The daylight of the day the last recalculation was for: whether the sun
// rises and sets, and the times of day (fractions of a day, local) of its
// sunrise and sunset when it does.
struct TDaylight {
  SunVisibility visibility = SunVisibility::RisesAndSets;
  std::optional<double> sunrise;
  std::optional<double> sunset;
};

// True when the sun is up at a local time of day. In polar day every time
// is daylight, in polar night none. Otherwise the time lies strictly between
// sunrise and sunset; where the local sunset comes before the local sunrise
// (the zone far from the site's longitude) the daylight runs from sunrise
// past midnight to sunset. The times are compared in whole milliseconds, so a
// time read back from its text equals the sunrise or sunset it was written
// from.
bool inDaylight(double timeOfDay, const TDaylight &daylight);

// The style of one cell (kNameCell for the name). `elevation` is the row's
// elevation cell read as a number, `sunTime` its sun-time cell read as a time
// of day; either is empty when its text does not read, and an unknown
// elevation greys the row like one below the horizon.
TCellStyle catalogueCellStyle(int cell, std::optional<long double> elevation, std::optional<double> sunTime,
                              const TDaylight &daylight);

// The elevation cell of a row read as a number.
std::optional<long double> rowElevation(const TSatelliteEntry &row, char separator);

} // namespace korvane
