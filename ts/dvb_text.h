#pragma once
// Texts of the service information tables (network, provider and service
// names) as UTF-8. Their first byte may choose a character table (ETSI EN
// 300 468, Annex A); without one the text is in the default table, whose
// letters below 0x80 are ASCII.

#include <cstdint>
#include <span>
#include <string>

namespace korvane::ts {

// The text of `bytes` as UTF-8. Read: UTF-8 (table byte 0x15), the 16-bit
// form of ISO/IEC 10646 (0x11), ISO/IEC 8859-5 Cyrillic (0x01), the Latin
// tables ISO/IEC 8859-1, -9 and -15 (0x05, 0x10 00 01, 0x10 00 0F, read as
// Latin-1) and the default table (ASCII; a diacritical mark 0xC1 to 0xCF is
// dropped and its letter kept). Control codes are dropped, the line break
// 0x8A becomes a blank; a character no table here gives is written U+FFFD.
std::string dvbText(std::span<const uint8_t> bytes);

} // namespace korvane::ts
