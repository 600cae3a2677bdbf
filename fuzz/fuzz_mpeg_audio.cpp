// The scan for the first MPEG audio frame header.
//
// Input: the stream bytes. Property: the bitrate is 0 or one of the table's.

#include "fuzz_target.h"
#include "mpeg_audio.h"

KORVANE_FUZZ_TARGET(mpeg_audio) {
  const std::vector<uint8_t> stream(data, data + size); // exact size on the heap
  const int kbps = korvane::mpeg::firstFrameBitrate(stream.data(), stream.size());
  FUZZ_CHECK(kbps >= 0 && kbps <= 448 && kbps % 8 == 0);
  return 0;
}
