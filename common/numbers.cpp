#include "common/numbers.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvane {

long double roundHalfEven(long double x) {
  // nearbyintl rounds in the current mode, which is to-nearest-even unless a
  // caller changed it; make that explicit for the call.
  const int mode = std::fegetround();
  if (mode != FE_TONEAREST)
    std::fesetround(FE_TONEAREST);
  const long double r = std::nearbyint(x);
  if (mode != FE_TONEAREST)
    std::fesetround(mode);
  return r == 0 ? 0.0L : r; // no negative zero
}

long double roundHundredths(long double x) { return roundHalfEven(x * 100.0L) / 100.0L; }

std::string numberText(long double x, char separator) {
  if (x == 0)
    x = 0; // -0 reads as 0
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", x);
  std::string s(buf);
  if (separator != '.')
    for (char &c : s)
      if (c == '.')
        c = separator;
  return s;
}

bool parseNumber(const std::string &text, long double &value, char separator) {
  if (text.empty())
    return false;
  std::string t = text;
  for (char &c : t)
    if (c == separator)
      c = '.';
  for (char c : t)
    if (!(c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9')))
      return false;
  errno = 0;
  char *end = nullptr;
  const long double v = std::strtold(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

} // namespace korvane
