#pragma once
// The scan for an MPEG audio frame header and the standard bitrate table
// (ISO/IEC 11172-3 and 13818-3).

#include <cstddef>
#include <cstdint>

namespace korvane::mpeg {

// Bitrate in kbit/s for a header's version (2 bits), layer (2 bits) and
// bitrate index (4 bits); 0 for the reserved version or layer and for the
// free and forbidden indexes.
int bitrateKbps(unsigned version, unsigned layer, unsigned index);

// Bitrate of the first qualifying frame header in data[0, size), or 0 when
// there is none. A header qualifies when all four of its bytes lie inside the
// data and its fields are not reserved.
int firstFrameBitrate(const uint8_t *data, size_t size);

} // namespace korvane::mpeg
