#include "common/bitmap_header.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace korvane {

bool bitmapPixelsMissing(std::string_view bytes) {
  if (bytes.size() < 34 || bytes[0] != 'B' || bytes[1] != 'M')
    return false;
  const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
  const auto u32 = [&](size_t at) { return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24; };
  const uint32_t pixelsAt = u32(10);
  const uint32_t infoSize = u32(14);
  if (infoSize < 40)
    return false; // an old core header: left to the decoder
  const long long width = static_cast<int32_t>(u32(18));
  const long long height = static_cast<int32_t>(u32(22)); // negative: rows top down
  const long long bits = byte(28) | byte(29) << 8;
  const uint32_t compression = u32(30);
  if (compression != 0 && compression != 3) // only plain and bit-field rows have a fixed length
    return false;
  // Beyond these the decoder refuses the file itself, and the sums below
  // stay far inside a long long.
  if (std::llabs(width) > 65536 || std::llabs(height) > 65536 || bits > 64)
    return false;
  const long long rowBytes = (std::llabs(width) * bits + 31) / 32 * 4; // rows padded to 4 bytes
  // The pixels start after the headers whatever the offset field says.
  const long long start = std::max<long long>(pixelsAt, 14 + static_cast<long long>(infoSize));
  return start + rowBytes * std::llabs(height) > static_cast<long long>(bytes.size());
}

} // namespace korvane
