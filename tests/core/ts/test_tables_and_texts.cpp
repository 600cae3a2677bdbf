// The table parsers on sections that say more than they hold, and the texts
// of the names in their character tables.

#include "ts/dvb_text.h"
#include "ts/psi_tables.h"
#include "ts_streams.h"

#include <gtest/gtest.h>

using namespace korvane::ts;
using namespace korvane::test::ts_streams;

namespace {

TEST(TableParsers, LengthsThatRunPastTheSectionAreRefusedWithTheReason) {
  Transponder t;
  const Bytes nit = t.nit();
  // Offsets in the NIT as the writer lays it out: 8 header bytes, the
  // network descriptors' length at 8, the name descriptor's length at 11,
  // the loop's length at 17, the first entry's descriptor length at 23.
  const struct {
    const char *name;
    size_t at;
    uint8_t value;
    const char *words;
  } cases[] = {
      {"network descriptors", 9, 0xFF, "network descriptors of 255 bytes run past"},
      {"name descriptor", 11, 0x40, "runs past its loop"},
      {"loop length", 18, 0xFF, "transport stream loop of"},
      {"entry descriptors", 24, 0xFF, "run past the section"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = nit;
    bad[c.at] = c.value;
    const auto parsed = parseNit(withCrc(bad));
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error.find(c.words), std::string::npos) << parsed.error;
  }
  EXPECT_TRUE(parseNit(nit)) << "the section as written";

  Bytes sdt = t.sdt();
  sdt[11 + 5 + 3] = 0x7F; // the first service descriptor's provider length
  const auto parsed = parseSdt(withCrc(sdt));
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error.find("service 10301"), std::string::npos) << parsed.error;

  Bytes pat = t.pat();
  pat[2] += 1; // section_length one more than the bytes
  EXPECT_FALSE(parsePat(pat));
  EXPECT_FALSE(parseSectionHeader(std::span(pat).first(11))) << "shorter than a header and a CRC";
}

std::string textOf(std::initializer_list<uint8_t> bytes) {
  const std::vector<uint8_t> b(bytes);
  return dvbText(b);
}

TEST(DvbText, ReadsTheCharacterTablesIntoUtf8) {
  EXPECT_EQ(textOf({'A', 'S', 'T', 'R', 'A'}), "ASTRA");
  // Default table: control codes dropped, the line break a blank, a
  // diacritical mark (0xC8, diaeresis) dropped before its letter.
  EXPECT_EQ(textOf({0x86, 'K', 'T', 'V', 0x87, 0x8A, 'M', 0xC8, 'u', 'n', 'c', 'h'}), "KTV Munch");
  // 0x15 UTF-8: "Ü" is C3 9C; a lone continuation byte is replaced.
  EXPECT_EQ(textOf({0x15, 0xC3, 0x9C, 'b', 0x80}), "\xC3\x9C"
                                                   "b\xEF\xBF\xBD");
  // 0x10 00 01 ISO 8859-1: 0xE9 is é (U+00E9, UTF-8 C3 A9).
  EXPECT_EQ(textOf({0x10, 0x00, 0x01, 'C', 'a', 'f', 0xE9}), "Caf\xC3\xA9");
  // 0x01 ISO 8859-5: 0xBF 0xD5 0xE0 0xD2 0xEB 0xD9 is "Первый" (U+041F ...).
  EXPECT_EQ(textOf({0x01, 0xBF, 0xD5, 0xE0, 0xD2, 0xEB, 0xD9}), "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9");
  // 0x11 UCS-2: 0x00 0x54 0x04 0x10 is "TА" (Latin T, Cyrillic A).
  EXPECT_EQ(textOf({0x11, 0x00, 0x54, 0x04, 0x10}), "T\xD0\x90");
  EXPECT_EQ(textOf({0x1F, 'x'}), "x") << "an unknown table: its ASCII letters";
  EXPECT_EQ(textOf({}), "");
}

} // namespace
