#pragma once
// How the satellite list colours its cells: a satellite on or below the
// horizon is greyed as a whole; otherwise the computed cells are highlighted
// and the sun time is marked when the sun passes the satellite's azimuth in
// daylight.

#include "geometry/satellite_entry.h"
#include "sun/daylight.h"

#include <cstdint>
#include <optional>

namespace korvane {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kTeal{0, 128, 128};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kSkyBlue{166, 202, 240};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGrey{128, 128, 128};

enum class CellFont { ListDefault, BoldTahoma };

// An empty colour means the list's own.
struct CellStyle {
  std::optional<Rgb> text;
  std::optional<Rgb> background;
  CellFont font = CellFont::ListDefault;
  friend bool operator==(const CellStyle &, const CellStyle &) = default;
};

// The style of one cell (kNameCell for the name). `elevation` is the row's
// elevation, `sunTime` its sun time as a time of day (none where the sun never
// stands at the row's azimuth); an unknown elevation greys the row like one
// below the horizon.
CellStyle catalogueCellStyle(int cell, std::optional<long double> elevation, std::optional<double> sunTime,
                              const Daylight &daylight);

} // namespace korvane
