#pragma once
// Matching a message against a pattern in which * stands for any run of
// characters, for expected messages whose middle is not the point.

namespace korvane::test {

inline bool globMatch(const char *pattern, const char *text) {
  if (*pattern == '\0')
    return *text == '\0';
  if (*pattern == '*')
    return globMatch(pattern + 1, text) || (*text != '\0' && globMatch(pattern, text + 1));
  return *text == *pattern && globMatch(pattern + 1, text + 1);
}

} // namespace korvane::test
