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

// The style of one cell (kNameCell for the name). `elevation` is the row's
// elevation, `sunTime` its sun time as a time of day (none where the sun never
// stands at the row's azimuth); an unknown elevation greys the row like one
// below the horizon.
TCellStyle catalogueCellStyle(int cell, std::optional<long double> elevation, std::optional<double> sunTime,
                              const TDaylight &daylight);

} // namespace korvane
