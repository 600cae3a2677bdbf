#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

TEST(Numbers, RoundsHalvesToEven) {
  struct Row {
    long double in, out;
  } rows[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {0.49L, 0}, {599.5L, 600}, {600.5L, 600}, {-0.4L, 0}};
  for (auto r : rows)
    EXPECT_EQ(roundHalfEven(r.in), r.out) << static_cast<double>(r.in);
  EXPECT_FALSE(std::signbit(roundHalfEven(-0.4L)));
}

TEST(Numbers, WritesTheShortestTextWithTheSeparator) {
  EXPECT_EQ(numberText(12.5L), "12.5");
  EXPECT_EQ(numberText(7.0L), "7");
  EXPECT_EQ(numberText(-3.03L, ','), "-3,03");
  EXPECT_EQ(numberText(-0.0L), "0");
  EXPECT_EQ(numberText(0.1L + 0.2L), "0.3");
}

TEST(Numbers, ParsesSignedNumbersWithEitherSeparator) {
  long double v = 0;
  EXPECT_TRUE(parseNumber("-3,5", v, ','));
  EXPECT_EQ(v, -3.5L);
  EXPECT_TRUE(parseNumber("56.75", v, ','));
  EXPECT_EQ(v, 56.75L);
  for (const char *bad : {"", "abc", "1,2,3x", "--", "1e9999"})
    EXPECT_FALSE(parseNumber(bad, v, ',')) << bad;
}
