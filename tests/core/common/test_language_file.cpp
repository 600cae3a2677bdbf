// The language file check: the shipped Russian file passes; files damaged
// where a text lookup would read outside them are refused, each with its
// reason. The damaged files are built here in the layout Qt's translator
// reads (a 16-byte magic number, then blocks of a tag byte, a big-endian
// 32-bit length and the bytes), so each case changes one thing.

#include "common/language_file.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvane {
namespace {

const std::string kMagic = "\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd";

std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string block(unsigned char tag, const std::string &bytes) {
  return std::string(1, static_cast<char>(tag)) + be32(static_cast<uint32_t>(bytes.size())) + bytes;
}
std::string record(unsigned char tag, const std::string &bytes, uint32_t length) {
  return std::string(1, static_cast<char>(tag)) + be32(length) + bytes;
}
std::string record(unsigned char tag, const std::string &bytes) {
  return record(tag, bytes, static_cast<uint32_t>(bytes.size()));
}

// One text, "Exit" in the context "TForm1", translated as the two UTF-16
// characters "Bы"; its index entry points at offset 0 of the messages.
struct OneText {
  std::string translation = record(3, std::string("\0B\x04\x4b", 4));
  std::string comment = record(8, "");
  std::string source = record(6, "Exit");
  std::string context = record(7, "TForm1");
  std::string end = "\x01";
  uint32_t hash = 0x4a474; // any value: the check does not search the index
  uint32_t offset = 0;
  std::string contexts; // the context table block's bytes; none when empty
  std::string extra;    // blocks after the others

  std::string messages() const { return translation + comment + source + context + end; }
  std::string bytes() const {
    std::string file = kMagic + block(0x42, be32(hash) + be32(offset)) + block(0x69, messages());
    if (!contexts.empty())
      file += block(0x2f, contexts);
    return file + extra;
  }
};

// A context table of one bucket whose list holds "TForm1". Offsets count
// pairs of bytes from the end of the table, so the list at offset 1 starts
// two bytes in.
std::string contextTable() { return be16(1) + be16(1) + std::string(2, '\0') + "\x06TForm1" + std::string(1, '\0'); }

TEST(LanguageFile, TheShippedFileAndSoundOnesPass) {
  const std::string shipped = test::readFile(std::string(KORVANE_BIN_DIR) + "/translations/sat_ru.lng");
  ASSERT_GT(shipped.size(), 1000u);
  EXPECT_TRUE(checkLanguageFile(shipped));
  // Made by Qt's own compiler: with plural forms, and with a context table.
  for (const char *made : {"plural.qm", "context_table.qm"})
    EXPECT_TRUE(
        checkLanguageFile(test::readFile(std::string(KORVANE_SOURCE_DIR) + "/fuzz/corpus/language_file/" + made)))
        << made;
  EXPECT_TRUE(checkLanguageFile(OneText{}.bytes()));
  OneText withContexts;
  withContexts.contexts = contextTable();
  EXPECT_TRUE(checkLanguageFile(withContexts.bytes()));
  EXPECT_TRUE(checkLanguageFile(kMagic)); // no texts at all
}

TEST(LanguageFile, DamageALookupWouldReadOutsideIsRefused) {
  const std::string damaged = "it is damaged: ";
  struct Case {
    const char *name;
    std::string bytes;
    std::string problem;
  };
  std::vector<Case> cases;
  const auto add = [&](const char *name, std::string bytes, std::string problem) {
    cases.push_back({name, std::move(bytes), std::move(problem)});
  };
  add("not a translation", "[DVB]\r\n0=0\r\n", "it is not a compiled translation file");
  add("cut inside its magic number", kMagic.substr(0, 10), "it is not a compiled translation file");
  {
    const std::string whole = OneText{}.bytes();
    add("cut short", whole.substr(0, whole.size() - 4), damaged + "a part of it runs past its end");
  }
  {
    OneText t;
    t.source = record(6, "Exit", 0x7fffffff); // the length of the text 20 changed bytes made huge
    add("a text's length past the end", t.bytes(), damaged + "one of its texts is broken");
  }
  {
    OneText t;
    t.translation = record(3, std::string("\0B\x04", 3));
    add("a translation of an odd length", t.bytes(), damaged + "one of its texts is broken");
  }
  {
    OneText t;
    t.context = record(7, "TForm1", 0xfffffffe); // a length that reads as negative
    add("a negative length", t.bytes(), damaged + "one of its texts is broken");
  }
  {
    OneText t;
    t.offset = static_cast<uint32_t>(t.messages().size());
    add("an index entry past the messages", t.bytes(), damaged + "its index of texts points outside it");
  }
  {
    OneText t;
    t.source = "";
    t.context = "";
    t.end = "";
    t.comment = std::string(1, '\x08') + be32(0); // an empty comment at the very end: its first byte is read
    add("an empty comment at the end", t.bytes(), damaged + "one of its texts is broken");
  }
  {
    std::string file = kMagic + block(0x42, be32(1) + be32(0) + be32(2)) + block(0x69, OneText{}.messages());
    add("an index cut inside an entry", file, damaged + "its index of texts is cut short");
  }
  {
    OneText t;
    t.contexts = be16(0);
    add("a context table of size 0", t.bytes(), damaged + "its table of contexts points outside it");
  }
  {
    OneText t;
    t.contexts = be16(1) + be16(40) + "\x06TForm1" + std::string(1, '\0');
    add("a context list past the end", t.bytes(), damaged + "its table of contexts points outside it");
  }
  {
    OneText t;
    t.contexts = be16(1) + be16(1) + std::string(2, '\0') + "\x09TForm1";
    add("a context name past the end", t.bytes(), damaged + "its table of contexts points outside it");
  }
  {
    OneText t;
    t.extra = block(0x96, be32(8) + std::string("\0q\0t", 4) + std::string("\0_\0r", 4));
    add("other files needed", t.bytes(), "it needs other language files besides itself");
  }
  // The shipped file with 20 bytes of the "Contents" text changed, the
  // length of its source text among them.
  {
    std::string shipped = test::readFile(std::string(KORVANE_BIN_DIR) + "/translations/sat_ru.lng");
    const size_t at = shipped.find(std::string("\x06\0\0\0\x08", 5) + "Contents");
    ASSERT_NE(at, std::string::npos);
    shipped.replace(at + 1, 20, std::string(20, '\x7f'));
    add("the shipped file with 20 bytes changed", shipped, damaged + "one of its texts is broken");
  }
  for (const Case &c : cases)
    EXPECT_EQ(checkLanguageFile(c.bytes).error, c.problem) << c.name;
}

} // namespace
} // namespace korvane
