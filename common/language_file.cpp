#include "common/language_file.h"

#include <array>
#include <cstdint>
#include <vector>

namespace korvane {

namespace {

constexpr std::array<unsigned char, 16> kMagic = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                                  0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

enum Block : unsigned char { Contexts = 0x2f, Hashes = 0x42, Messages = 0x69, Dependencies = 0x96 };
enum Record : unsigned char { End = 1, Translation = 3, Obsolete1 = 5, SourceText = 6, Context = 7, Comment = 8 };

// A part of the file: bounds-checked big-endian reads at offsets within it.
struct Span {
  std::string_view bytes;

  size_t size() const { return bytes.size(); }
  uint32_t byte(size_t at) const { return static_cast<unsigned char>(bytes[at]); }
  uint32_t read16(size_t at) const { return byte(at) << 8 | byte(at + 1); }
  uint32_t read32(size_t at) const { return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3); }
  // Whether `length` bytes from `at` lie inside.
  bool holds(size_t at, size_t length) const { return at <= size() && length <= size() - at; }
};

// The context table: each of its lists of names starts inside the block,
// and each name in it lies inside it.
bool contextsInside(const Span &c) {
  if (c.size() == 0)
    return true; // none: every context belongs to the file
  if (!c.holds(0, 2))
    return false;
  const size_t tableSize = c.read16(0);
  if (tableSize == 0 || !c.holds(2, 2 * tableSize)) // a lookup divides by the size
    return false;
  const size_t names = 2 + 2 * tableSize;
  // Lists may share their ends; a name already found inside is not walked again.
  std::vector<bool> checked(c.size(), false);
  for (size_t g = 0; g < tableSize; ++g) {
    const size_t offset = c.read16(2 + 2 * g);
    if (offset == 0)
      continue;
    if (names + 2 * offset >= c.size())
      return false;
    for (size_t at = names + 2 * offset; at < c.size() && !checked[at];) {
      // A list may run to the end of the table (see kLanguageFilePadding).
      checked[at] = true;
      const size_t length = c.byte(at++);
      if (length == 0)
        break;
      if (!c.holds(at, length))
        return false;
      at += length;
    }
  }
  return true;
}

// Walks the records of the message at `at` as a lookup reads them. Every
// position the walk passes is marked in `checked`, so that no record is
// walked twice whatever the index says: the walk from a position goes the
// same way however it was reached.
bool messageInside(const Span &m, size_t at, std::vector<bool> &checked) {
  std::vector<size_t> path;
  bool inside = true;
  for (;;) {
    if (at >= m.size() || checked[at])
      break; // past the end a lookup reads no tag and gives up
    path.push_back(at);
    const uint32_t tag = m.byte(at++);
    if (tag == End)
      break;
    if (tag == Obsolete1) {
      if (!(inside = m.holds(at, 4)))
        break;
      at += 4;
      continue;
    }
    if (tag != Translation && tag != SourceText && tag != Context && tag != Comment)
      break; // a lookup gives up at a tag it does not know
    if (!(inside = m.holds(at, 4)))
      break;
    const size_t length = m.read32(at);
    at += 4;
    // A translation is UTF-16; a comment's first byte is read even when empty.
    inside = m.holds(at, length) && !(tag == Translation && length % 2 != 0) &&
             !(tag == Comment && !m.holds(at, length == 0 ? 1 : length));
    if (!inside)
      break;
    at += length;
  }
  if (inside)
    for (size_t p : path)
      checked[p] = true;
  return inside;
}

// Why a translator must not be given `bytes`; empty when it may.
std::string languageFileProblem(std::string_view bytes) {
  const Span file{bytes};
  if (!file.holds(0, kMagic.size()) ||
      bytes.substr(0, kMagic.size()) != std::string_view(reinterpret_cast<const char *>(kMagic.data()), kMagic.size()))
    return "it is not a compiled translation file";

  // The blocks as the translator finds them; of a tag repeated, the last counts.
  Span contexts, hashes, messages;
  for (size_t at = kMagic.size(); at + 5 < file.size();) {
    const uint32_t tag = file.byte(at);
    const size_t length = file.read32(at + 1);
    at += 5;
    if (tag == 0 || length == 0)
      break;
    if (!file.holds(at, length))
      return "it is damaged: a part of it runs past its end";
    const Span block{bytes.substr(at, length)};
    if (tag == Contexts)
      contexts = block;
    else if (tag == Hashes)
      hashes = block;
    else if (tag == Messages)
      messages = block;
    else if (tag == Dependencies)
      return "it needs other language files besides itself";
    at += length;
  }

  if (!contextsInside(contexts))
    return "it is damaged: its table of contexts points outside it";
  if (hashes.size() % 8 != 0)
    return "it is damaged: its index of texts is cut short";
  std::vector<bool> checked(messages.size(), false);
  for (size_t entry = 0; entry < hashes.size(); entry += 8) {
    const size_t offset = hashes.read32(entry + 4);
    if (offset >= messages.size())
      return "it is damaged: its index of texts points outside it";
    if (!messageInside(messages, offset, checked))
      return "it is damaged: one of its texts is broken";
  }
  return {};
}

} // namespace

Status checkLanguageFile(std::string_view bytes) {
  std::string problem = languageFileProblem(bytes);
  return problem.empty() ? Status::ok() : Status::fail(std::move(problem));
}

std::string chooseLanguageFile(const UserFiles &files, const std::vector<std::string> &systemLanguages,
                               const std::function<bool(const std::string &)> &exists) {
  // The user's own, else one put beside the program.
  for (const std::string &own : {files.writable(kLanguageFileName), files.programFolder + kLanguageFileName})
    if (exists(own))
      return own;
  for (const std::string &tag : systemLanguages) {
    // The language of "ru-RU" or "ru_RU.UTF-8": its leading letters alone, so
    // that no text of the system's reaches the file name otherwise.
    std::string language;
    for (char c : tag) {
      if (c < 'a' || c > 'z')
        break;
      language += c;
    }
    if (language.size() < 2 || language.size() > 3)
      continue;
    const std::string shipped = files.programFolder + "translations/sat_" + language + ".lng";
    if (exists(shipped))
      return shipped;
  }
  return {};
}

} // namespace korvane
