#pragma once
// A check of Windows bitmap files before they are decoded.

#include <string_view>

namespace korvane {

// Whether `bytes` is a Windows bitmap whose header promises more uncompressed
// pixel rows than the file holds. A decoder fills the missing rows with
// whatever its buffer held, so such a file counts as damaged. Any other file,
// a bitmap of another kind included, is left to the decoder (false).
bool bitmapPixelsMissing(std::string_view bytes);

} // namespace korvane
