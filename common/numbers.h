#pragma once
// Rounding and number texts for the whole program: halves go to the even
// neighbour, and numbers are written in the shortest general form (up to 15
// significant digits, no trailing zeros) with the user's decimal separator.

#include <string>

namespace korvane {

// Nearest integer, a tie going to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
long double roundHalfEven(long double x);

// Nearest hundredth, a tie going to the even hundredth. The tie is judged on
// x * 100 as computed in extended precision.
long double roundHundredths(long double x);

// The shortest general text of x with up to 15 significant digits ("%.15g"),
// the decimal point replaced by `separator`. -0 is written as "0".
std::string numberText(long double x, char separator = '.');

// Reads a number text written with `separator` (or '.') and an optional sign;
// false when the whole text is not a number.
bool parseNumber(const std::string &text, long double &value, char separator = '.');

} // namespace korvane
