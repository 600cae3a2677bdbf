#include "ts/crc32_mpeg2.h"

#include <array>

namespace korvane::ts {
namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7;

// The register's change for each value of its top byte, eight shifts at a time.
constexpr std::array<uint32_t, 256> makeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t reg = byte << 24;
    for (int bit = 0; bit < 8; ++bit)
      reg = (reg & 0x80000000u) ? (reg << 1) ^ kPolynomial : reg << 1;
    table[byte] = reg;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

} // namespace

uint32_t crc32Mpeg2(std::span<const uint8_t> bytes) {
  uint32_t reg = 0xFFFFFFFFu;
  for (const uint8_t b : bytes)
    reg = (reg << 8) ^ kTable[((reg >> 24) ^ b) & 0xFF];
  return reg;
}

} // namespace korvane::ts
