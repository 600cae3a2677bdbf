// The language file check.
//
// Input: the bytes of a language file. Property: a file the check accepts
// can be given to the translator, i.e. every read the translator's text
// lookup makes stays inside the file. The lookup is modelled below as the
// translator does it (its block walk, the context table, the index of texts
// and the records of each text), with every read checked; it is looked up
// with the context, text and comment each record names, so the walk goes to
// the end of every record.

#include "common/language_file.h"
#include "fuzz_target.h"

#include <cstring>
#include <optional>

namespace {

// The file as the translator is given it (followed by the zero bytes of
// kLanguageFilePadding), and every read the lookup makes of it.
struct Reader {
  const uint8_t *data;
  size_t size;

  // A read of `length` bytes at `at` (an offset that may be out of range).
  void touch(size_t at, size_t length) const {
    const size_t end = size + korvane::kLanguageFilePadding;
    FUZZ_CHECK(at <= end && length <= end - at);
  }
  uint32_t at(size_t i) const { return i < size ? data[i] : 0; }
  uint32_t read8(size_t i) const { return touch(i, 1), at(i); }
  uint32_t read16(size_t i) const { return touch(i, 2), at(i) << 8 | at(i + 1); }
  uint32_t read32(size_t i) const { return touch(i, 4), at(i) << 24 | at(i + 1) << 16 | at(i + 2) << 8 | at(i + 3); }
  std::string text(size_t i, size_t length) const {
    touch(i, length);
    std::string t;
    for (size_t k = 0; k < length; ++k)
      t += static_cast<char>(at(i + k));
    return t;
  }
};

struct Block {
  size_t at = 0, length = 0;
};

// A text compared as the translator compares one: a trailing NUL in the file
// is dropped (its last byte is read for that).
bool same(const Reader &r, size_t at, size_t length, const std::string &target) {
  if (length > 0 && r.read8(at + length - 1) == 0)
    --length;
  return length == target.size() && r.text(at, length) == target;
}

// The context table's verdict on a context name, as a lookup walks it.
void lookUpContext(const Reader &r, const Block &contexts, const std::string &context) {
  if (contexts.length == 0)
    return;
  const uint32_t tableSize = r.read16(contexts.at);
  FUZZ_CHECK(tableSize != 0); // the lookup takes the hash modulo the size
  uint32_t h = 0;
  for (unsigned char c : context) {
    h = (h << 4) + c;
    if (const uint32_t g = h & 0xf0000000u) {
      h ^= g >> 24;
      h &= ~g;
    }
  }
  const uint32_t bucket = (h ? h : 1) % tableSize;
  const uint32_t offset = r.read16(contexts.at + 2 + 2 * bucket);
  if (offset == 0)
    return;
  for (size_t c = contexts.at + 2 + 2 * size_t(tableSize) + 2 * size_t(offset);;) {
    const uint32_t length = r.read8(c++);
    if (length == 0 || same(r, c, length, context))
      return;
    c += length;
  }
}

// One text's records from `m` on, looked up with what they name themselves.
void lookUpMessage(const Reader &r, const Block &messages, const Block &contexts, size_t m) {
  const size_t end = messages.at + messages.length;
  std::optional<std::string> context, source, comment;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t at = m;;) {
      if (at >= end)
        break;
      const uint32_t tag = r.read8(at++);
      if (tag == 1)
        break;
      if (tag == 5) {
        at += 4;
        continue;
      }
      if (tag != 3 && tag != 6 && tag != 7 && tag != 8)
        break;
      const uint32_t length = r.read32(at);
      at += 4;
      if (tag == 3 && (length & 1))
        break;
      if (tag == 3)
        r.touch(at, length); // the translation is copied out
      if (tag == 8 && r.read8(at) != 0 && pass == 1 && !same(r, at, length, *comment))
        break;
      if (tag == 6 && pass == 1 && !same(r, at, length, *source))
        break;
      if (tag == 7 && pass == 1 && !same(r, at, length, *context))
        break;
      if (pass == 0 && tag != 3) {
        // What the record names, for the second pass to look up.
        std::string named = r.text(at, length);
        if (!named.empty() && named.back() == '\0')
          named.pop_back();
        if (tag == 6)
          source = named;
        else if (tag == 7)
          context = named;
        else
          comment = named;
      }
      at += length;
    }
    if (!context)
      context = "";
    if (!source)
      source = "";
    if (!comment)
      comment = "";
  }
  if (context->find('\0') == std::string::npos)
    lookUpContext(r, contexts, *context);
}

} // namespace

KORVANE_FUZZ_TARGET(language_file) {
  if (!korvane::checkLanguageFile(korvane::fuzz::asText(data, size)))
    return 0;

  // Accepted: the translator's view of the file.
  const Reader r{data, size};
  Block contexts, hashes, messages;
  for (size_t at = 16; at + 5 < size;) {
    const uint32_t tag = r.read8(at);
    const uint32_t length = r.read32(at + 1);
    at += 5;
    if (tag == 0 || length == 0)
      break;
    r.touch(at, length);
    if (tag == 0x2f)
      contexts = {at, length};
    else if (tag == 0x42)
      hashes = {at, length};
    else if (tag == 0x69)
      messages = {at, length};
    at += length;
  }
  // The index is searched by halves and read in pairs of 32-bit numbers.
  FUZZ_CHECK(hashes.length % 8 == 0);
  for (size_t entry = hashes.at; entry < hashes.at + hashes.length; entry += 8) {
    r.read32(entry);
    const uint32_t offset = r.read32(entry + 4);
    lookUpMessage(r, messages, contexts, messages.at + offset);
  }
  // A lookup of a text the file does not hold still walks the context table.
  lookUpContext(r, contexts, "QObject");
  return 0;
}
