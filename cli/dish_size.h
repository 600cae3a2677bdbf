#pragma once
// The dish size of `korvane dish` and `korvane report`: whole millimetres
// within the bounds the window's W and H fields keep.

#include "cli/options.h"
#include "common/numbers.h"
#include "geometry/dish_panel.h"

#include <optional>

namespace korvane::cli {

inline constexpr long double kMinDishSizeMm = 1;
inline constexpr long double kMaxDishSizeMm = 10000;
inline constexpr const char *kDishSizeError = "--width and --height must be sizes from 1 to 10000 mm (whole mm after "
                                              "rounding)";

// The offset dish for the command's --width and --height and the
// satellite's elevation; none when a size rounds outside the bounds.
inline std::optional<OffsetDish> dishWithinSizes(const ParsedCommand &cmd, long double elevation) {
  for (const long double size : {cmd.widthMm, cmd.heightMm}) {
    const long double whole = roundHalfEven(size);
    if (!(whole >= kMinDishSizeMm && whole <= kMaxDishSizeMm))
      return std::nullopt;
  }
  return offsetDish(cmd.widthMm, cmd.heightMm, elevation);
}

} // namespace korvane::cli
