#include "ts/dvb_text.h"

#include <algorithm>

namespace korvane::ts {
namespace {

enum class Table { Default, Latin1, Cyrillic, Ucs2, Utf8, Unknown };

void appendUtf8(std::string &out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr uint32_t kReplacement = 0xFFFD;

// The character table the text's first bytes choose, and how many bytes
// that choice takes.
Table tableOf(std::span<const uint8_t> bytes, size_t &skip) {
  skip = 0;
  if (bytes.empty() || bytes[0] >= 0x20)
    return Table::Default;
  skip = 1;
  switch (bytes[0]) {
  case 0x01:
    return Table::Cyrillic;
  case 0x05:
    return Table::Latin1; // ISO/IEC 8859-9: Latin-1 but for six Turkish letters
  case 0x10:
    skip = 3;
    if (bytes.size() >= 3 && bytes[1] == 0x00 && (bytes[2] == 0x01 || bytes[2] == 0x0F))
      return Table::Latin1;
    return Table::Unknown;
  case 0x11:
    return Table::Ucs2;
  case 0x15:
    return Table::Utf8;
  default:
    return Table::Unknown;
  }
}

// A control code of the tables: dropped, or a blank for the line break.
bool controlCode(uint32_t c, std::string &out) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
    if (c == 0x8A)
      out += ' ';
    return true;
  }
  return false;
}

void decodeUtf8(std::span<const uint8_t> bytes, std::string &out) {
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t b = bytes[i];
    size_t extra = 0;
    uint32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else {
      appendUtf8(out, kReplacement);
      ++i;
      continue;
    }
    bool good = i + extra < bytes.size();
    for (size_t k = 1; good && k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80)
        good = false;
      else
        c = (c << 6) | (bytes[i + k] & 0x3F);
    }
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (!good || c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      appendUtf8(out, kReplacement);
      ++i;
      continue;
    }
    i += extra + 1;
    if (!controlCode(c, out))
      appendUtf8(out, c);
  }
}

} // namespace

std::string dvbText(std::span<const uint8_t> bytes) {
  size_t skip = 0;
  const Table table = tableOf(bytes, skip);
  bytes = bytes.subspan(std::min(skip, bytes.size()));
  std::string out;
  if (table == Table::Utf8) {
    decodeUtf8(bytes, out);
    return out;
  }
  if (table == Table::Ucs2) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const uint32_t c = static_cast<uint32_t>(bytes[i]) << 8 | bytes[i + 1];
      if (controlCode(c, out) || (c >= 0xE080 && c <= 0xE09F))
        continue;
      appendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
    }
    return out;
  }
  for (const uint8_t b : bytes) {
    if (controlCode(b, out))
      continue;
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (table == Table::Latin1) {
      appendUtf8(out, b);
    } else if (table == Table::Cyrillic) {
      // ISO/IEC 8859-5: 0xA1 to 0xFF are U+0401 to U+045F, but for the
      // soft hyphen, the numero sign and the section sign.
      appendUtf8(out, b == 0xA0 ? 0xA0 : b == 0xAD ? 0xAD : b == 0xF0 ? 0x2116 : b == 0xFD ? 0xA7 : b + 0x360u);
    } else if (table == Table::Default && b >= 0xC1 && b <= 0xCF) {
      // A diacritical mark before its letter: the letter alone is kept.
    } else {
      appendUtf8(out, kReplacement);
    }
  }
  return out;
}

} // namespace korvane::ts
