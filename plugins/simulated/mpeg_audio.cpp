#include "mpeg_audio.h"

namespace korvane::mpeg {
namespace {

// [version][layer][index]; version 0 = MPEG 2.5, 1 reserved, 2 = MPEG 2,
// 3 = MPEG 1; layer 0 reserved, 1 = III, 2 = II, 3 = I.
constexpr uint16_t kMpeg1L1[16] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0};
constexpr uint16_t kMpeg1L2[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr uint16_t kMpeg1L3[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr uint16_t kMpeg2L1[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0};
constexpr uint16_t kMpeg2L23[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr uint16_t kNone[16] = {};

constexpr const uint16_t *kTable[4][4] = {
    {kNone, kMpeg2L23, kMpeg2L23, kMpeg2L1}, // MPEG 2.5 equals MPEG 2
    {kNone, kNone, kNone, kNone},            // reserved version
    {kNone, kMpeg2L23, kMpeg2L23, kMpeg2L1}, // MPEG 2
    {kNone, kMpeg1L3, kMpeg1L2, kMpeg1L1},   // MPEG 1
};

bool qualifies(const uint8_t *h) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
    return false; // frame sync
  if (((h[1] >> 3) & 3) == 1)
    return false; // reserved version
  if (((h[1] >> 1) & 3) == 0)
    return false; // reserved layer
  const unsigned index = h[2] >> 4;
  if (index == 15 || index == 0)
    return false; // forbidden or free bitrate
  if (((h[2] >> 2) & 3) == 3)
    return false; // reserved sampling rate
  if ((h[3] & 3) == 2)
    return false; // reserved emphasis
  return true;
}

} // namespace

int bitrateKbps(unsigned version, unsigned layer, unsigned index) { return kTable[version & 3][layer & 3][index & 15]; }

int firstFrameBitrate(const uint8_t *data, size_t size) {
  if (data == nullptr || size < 4)
    return 0;
  for (size_t i = 0; i + 4 <= size; ++i) {
    if (qualifies(data + i))
      return bitrateKbps((data[i + 1] >> 3) & 3, (data[i + 1] >> 1) & 3, data[i + 2] >> 4);
  }
  return 0;
}

} // namespace korvane::mpeg
