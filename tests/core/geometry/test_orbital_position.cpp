/*
 * Tests OrbitalPosition, a point on the geostationary arc kept as whole tenths of a degree east in
 * the range -1799 to 1800, where 180.0 W folds onto 180.0 E. It checks reading typed text and a
 * four-digit code, building from tenths or degrees, and folding any tenths count onto the circle.
 * It also checks ordering, and the three-tenths tolerance that decides whether two positions are
 * one satellite.
 */
#include "geometry/orbital_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvane {
namespace {

// Turns a parse result into plain tenths, so EXPECT_EQ compares and prints simple optionals.
std::optional<int> tenthsOf(const std::optional<OrbitalPosition> &position) {
  return position ? std::optional<int>(position->tenthsEast()) : std::nullopt;
}

// A sign or a trailing E/W letter is accepted, but not both, and a blank may sit only between
// number and letter. At most one decimal digit is allowed, and leading zeros are fine ("013E"
// gives 130). 180 W in any spelling gives 1800.
TEST(OrbitalPosition, ParsesTypedPositionsAndRefusesTheRest) {
  const struct {
    const char *text;
    std::optional<int> tenths;
  } cases[] = {
      {"19.2E", 192},    {"19.2 E", 192},   {"19.2e", 192},     {"5W", -50},        {"-5.0", -50},
      {"5.0", 50},       {"180E", 1800},    {"0.8 W", -8},      {" \t0.8w  ", -8},  {"180.0W", 1800},
      {"180W", 1800},    {"-180", 1800},    {"0.0W", 0},        {"-0", 0},          {"179.9W", -1799},
      {"013E", 130},     {"", std::nullopt}, {"  ", std::nullopt}, {"E", std::nullopt}, {"19.2X", std::nullopt},
      {"200E", std::nullopt},   {"180.1E", std::nullopt}, {"1000E", std::nullopt}, {"19.25E", std::nullopt},
      {"19.E", std::nullopt},   {".5E", std::nullopt},    {"19,2E", std::nullopt}, {"-5.0W", std::nullopt},
      {"+5.0", std::nullopt},   {"- 5", std::nullopt},    {"19.2EE", std::nullopt}, {"1 9.2E", std::nullopt},
      {"19.2 E W", std::nullopt}, {"4294967296E", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(tenthsOf(OrbitalPosition::parse(c.text)), c.tenths) << '"' << c.text << '"';
}

// Every position round the orbit survives its text and its code, and 180.0 W
// is 180.0 E in both.
TEST(OrbitalPosition, TextAndCodeReadBackEveryPosition) {
  // Walks all 3600 tenths, so each position's text, code and degrees read back to the same value.
  for (int t = -1799; t <= 1800; ++t) {
    const OrbitalPosition p = *OrbitalPosition::fromTenths(t);
    ASSERT_EQ(p.tenthsEast(), t);
    ASSERT_EQ(OrbitalPosition::parse(p.text()), p) << p.text();
    ASSERT_EQ(OrbitalPosition::fromCode(p.code()), p) << p.code();
    // The code is always four digits; west positions count back from 3600, so -8 gives 3592 and
    // -1799 gives 1801.
    ASSERT_EQ(p.code().size(), 4u) << t;
    ASSERT_EQ(std::llround(p.degreesEast() * 10), t) << t;
  }
  const struct {
    int tenths;
    const char *text, *code;
  } spots[] = {{192, "19.2E", "0192"}, {-8, "0.8W", "3592"},     {0, "0.0E", "0000"},
               {1800, "180.0E", "1800"}, {-1800, "180.0E", "1800"}, {-1799, "179.9W", "1801"}};
  for (const auto &s : spots) {
    EXPECT_EQ(OrbitalPosition::fromTenths(s.tenths)->text(), s.text) << s.tenths;
    EXPECT_EQ(OrbitalPosition::fromTenths(s.tenths)->code(), s.code) << s.tenths;
  }
  EXPECT_EQ(OrbitalPosition::fromTenths(-1800), OrbitalPosition::fromTenths(1800));
  // fromCode refuses 3600 and above, any length but four, and any sign, blank or dot.
  for (const char *code : {"3600", "9999", "192", "01920", "19.2", "-192", " 192"})
    EXPECT_EQ(OrbitalPosition::fromCode(code), std::nullopt) << code;
}

TEST(OrbitalPosition, RangeAndRounding) {
  EXPECT_EQ(OrbitalPosition::fromTenths(1801), std::nullopt);
  EXPECT_EQ(OrbitalPosition::fromTenths(-1801), std::nullopt);
  // fromDegrees rounds to a tenth (19.25 gives 193, -0.25 gives -3). 179.96 rounds to 1800, but
  // 180.06 rounds to 1801 and is refused rather than wrapped; NaN and infinity are refused too.
  const struct {
    long double degrees;
    std::optional<int> tenths;
  } degrees[] = {{19.2L, 192},      {19.25L, 193},          {-0.04L, 0},           {-0.25L, -3},
                 {-180.0L, 1800},   {179.96L, 1800},        {180.06L, std::nullopt}, {-1e30L, std::nullopt},
                 {std::numeric_limits<long double>::quiet_NaN(), std::nullopt},
                 {std::numeric_limits<long double>::infinity(), std::nullopt}};
  for (const auto &d : degrees)
    EXPECT_EQ(tenthsOf(OrbitalPosition::fromDegrees(d.degrees)), d.tenths) << d.degrees;
  const struct {
    long long tenths;
    int wrapped;
  } around[] = {{1801, -1799}, {-1800, 1800}, {3600, 0}, {-3600, 0}, {5400, 1800}, {-5401, 1799}, {-8, -8}};
  for (const auto &a : around)
    EXPECT_EQ(OrbitalPosition::wrapped(a.tenths).tenthsEast(), a.wrapped) << a.tenths;
  // West to east, 180.0 E last.
  EXPECT_LT(*OrbitalPosition::parse("179.9W"), *OrbitalPosition::parse("0.8W"));
  EXPECT_LT(*OrbitalPosition::parse("0.8W"), *OrbitalPosition::parse("19.2E"));
  // 180W reads as 1800, the top of the range, so it sorts after 179.9E.
  EXPECT_LT(*OrbitalPosition::parse("179.9E"), *OrbitalPosition::parse("180W"));
}

// Separation is taken the short way round. 179.9E (1799) and 179.9W (-1799) are 3598 apart
// directly, but 3600 - 3598 = 2 across 180. Positions 3 tenths apart or closer are one satellite,
// and 19.2E against 160.8W gives the largest gap, 1800.
TEST(OrbitalPosition, SameSatelliteWithinThreeTenthsAcross180) {
  const struct {
    const char *a, *b;
    int apart;
    bool same;
  } cases[] = {
      {"19.2E", "19.2E", 0, true},  {"19.2E", "19.5E", 3, true},   {"19.2E", "19.6E", 4, false},
      {"0.1W", "0.2E", 3, true},    {"0.2W", "0.2E", 4, false},    {"179.9E", "179.9W", 2, true},
      {"179.9W", "179.9E", 2, true}, {"180E", "179.7W", 3, true},  {"179.8E", "179.8W", 4, false},
      {"180W", "179.7E", 3, true},  {"19.2E", "160.8W", 1800, false},
  };
  for (const auto &c : cases) {
    const OrbitalPosition a = *OrbitalPosition::parse(c.a), b = *OrbitalPosition::parse(c.b);
    EXPECT_EQ(separationTenths(a, b), c.apart) << c.a << " " << c.b;
    EXPECT_EQ(sameSatellite(a, b), c.same) << c.a << " " << c.b;
    // Repeated with the arguments swapped, since the comparison must not depend on order.
    EXPECT_EQ(sameSatellite(b, a), c.same) << c.b << " " << c.a;
  }
}

} // namespace
} // namespace korvane
