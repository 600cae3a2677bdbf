#pragma once
// The check of the language file ("sat.lng", a compiled Qt translation)
// before the window's translator is given it. Qt trusts the lengths and
// offsets inside such a file when it looks a text up: a damaged one makes a
// lookup read far outside the file and crash the program (when the help opens,
// say). The check walks every table and message the lookups can reach and
// refuses a file where any of them would leave it.
//
// The format: a 16-byte magic number, then blocks of a tag byte, a 32-bit
// big-endian length and that many bytes, up to a block with tag or length 0:
//   0x2f contexts: a 16-bit table size, that many 16-bit offsets, then the
//        context names (a length byte, the name), each list ending in a 0;
//   0x42 the message index: pairs of 32-bit hash and offset into the messages;
//   0x69 the messages: each a list of records (a tag byte, a 32-bit length and
//        the bytes; the obsolete tag 5 has 4 bytes and no length), ended by tag 1;
//   0x88 plural rules, 0x96 the names of other files it needs, 0xa7 its language.

#include "common/result.h"
#include "common/user_files.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

inline constexpr const char *kLanguageFileName = "sat.lng";
// The largest language file read: the Russian one is about 17 KB.
inline constexpr size_t kMaxLanguageFileBytes = 4 * 1024 * 1024;

// A lookup of a context the file does not name can read on past the end of
// the context table's last list (the translation compiler ends a list with a
// 0 only where it needs one for alignment) into what follows it: each step
// reads a length byte and at most 255 bytes, and a 0 ends it. The translator
// is therefore given the file's bytes followed by this many zero bytes, and
// no lookup that starts inside the file reads beyond them.
inline constexpr size_t kLanguageFilePadding = 256;

// Given: the bytes of a language file.
// Returned: success when every lookup stays inside them and
//   kLanguageFilePadding zero bytes after them; else why a translator must not
//   be given them ("it is not a compiled translation file", "it is damaged:
//   ..."). A file that names other language files it
//   needs is refused as well: the program loads the one file beside it, nothing else.
// Notes: time and memory in proportion to the file's size; the plural rules
//   are left to the translator, which checks them itself.
Status checkLanguageFile(std::string_view bytes);

// Given: where the user's and the shipped files lie, the languages the
//   system's user interface asks for ("ru-RU", "ru", "en-US"; the first
//   choice first) and a test of whether a path names anything.
// Returned: the language file the window takes: the user's own sat.lng, else
//   the sat.lng beside the program, else the translation shipped for the
//   first of the languages that has one (translations/sat_ru.lng for "ru-RU");
//   empty for none, when the window keeps its English texts.
std::string chooseLanguageFile(const UserFiles &files, const std::vector<std::string> &systemLanguages,
                               const std::function<bool(const std::string &)> &exists);

} // namespace korvane
