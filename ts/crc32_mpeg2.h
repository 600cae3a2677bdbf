#pragma once
// The CRC-32 that ends every table section of a transport stream: polynomial
// 0x04C11DB7, register preset to 0xFFFFFFFF, bits taken most significant
// first, no reflection and no final inversion (ISO/IEC 13818-1, Annex A).

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvane::ts {

// The CRC of `bytes`. Over a whole section, its own four CRC bytes included,
// the result is 0 when the section arrived unchanged.
uint32_t crc32Mpeg2(std::span<const uint8_t> bytes);

} // namespace korvane::ts
