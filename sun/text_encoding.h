#pragma once
// Text in the Windows-1251 (Cyrillic) code page, the 8-bit encoding of the
// saved sun report.

#include <string>

namespace korvane {

// Given: UTF-8 text.
// Returned: the same text in Windows-1251: ASCII as it is, Cyrillic letters
//   and the code page's punctuation as their single bytes, and a '?' for each
//   character the code page lacks and for each byte that is not valid UTF-8.
std::string toWindows1251(const std::string &utf8);

} // namespace korvane
