#include "common/bitmap_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvane {
namespace {

void put32(std::string &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

struct Bitmap {
  int32_t width = 4;
  int32_t height = 3;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;
  uint32_t pixelsAt = 54;
  size_t pixelBytes = 36; // 3 rows of 12 bytes: 4 pixels of 3 bytes
};

std::string bitmapBytes(const Bitmap &m) {
  std::string b(std::max<size_t>(54, m.pixelsAt) + m.pixelBytes, '\0');
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<uint32_t>(b.size()));
  put32(b, 10, m.pixelsAt);
  put32(b, 14, m.infoSize);
  put32(b, 18, static_cast<uint32_t>(m.width));
  put32(b, 22, static_cast<uint32_t>(m.height));
  b[26] = 1;
  b[28] = static_cast<char>(m.bits & 0xFF);
  b[29] = static_cast<char>(m.bits >> 8);
  put32(b, 30, m.compression);
  return b;
}

TEST(BitmapPixelsMissing, HoldsForACutPixelBlockOnly) {
  struct Case {
    const char *name;
    Bitmap bitmap;
    bool missing;
  } cases[] = {
      {"whole", {}, false},
      {"one byte short", {.pixelBytes = 35}, true},
      {"top-down rows, whole", {.height = -3}, false},
      {"top-down rows, cut", {.height = -3, .pixelBytes = 20}, true},
      {"1-bit rows padded to 4 bytes", {.width = 9, .bits = 1, .pixelBytes = 12}, false},
      {"1-bit rows, cut", {.width = 9, .bits = 1, .pixelBytes = 11}, true},
      {"32-bit bit fields, whole", {.bits = 32, .compression = 3, .pixelsAt = 66, .pixelBytes = 48}, false},
      {"32-bit bit fields, cut", {.bits = 32, .compression = 3, .pixelsAt = 66, .pixelBytes = 47}, true},
      {"offset pointing into the header", {.pixelsAt = 0, .pixelBytes = 35}, true},
      {"run-length rows: left to the decoder", {.bits = 8, .compression = 1, .pixelBytes = 2}, false},
      {"old core header: left to the decoder", {.infoSize = 12, .pixelBytes = 0}, false},
      {"absurd size: left to the decoder", {.width = 0x7FFFFFFF, .height = -0x7FFFFFFF, .bits = 0xFFFF}, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(bitmapPixelsMissing(bitmapBytes(c.bitmap)), c.missing) << c.name;
  EXPECT_FALSE(bitmapPixelsMissing("BM")) << "too short to be read as a bitmap";
  EXPECT_FALSE(bitmapPixelsMissing(std::string(100, 'x'))) << "not a bitmap";
}

} // namespace
} // namespace korvane
