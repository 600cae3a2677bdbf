// A satellite named as people name it: row, orbital position or name. The
// rows expected are read off the shipped catalogue's start-up order (row 5
// "Hot Bird 6,8,9" 13.0 E, rows 93 and 94 at 0.8 W, rows 97 to 99 at 7.0 W,
// row 154 "AMC 1" beside "AMC 10", "AMC 11", "AMC 15, 18" and "AMC 16").

#include "geometry/satellite_lookup.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using Form = SatelliteLookup::Form;
using Outcome = SatelliteLookup::Outcome;

// One row of the lookup table: the typed text, the form it should be read as, and the outcome. It
// also holds the row found (-1 when none), the other rows at that same position, and the rows
// offered as candidates when nothing is found outright.
struct LookupCase {
  const char *label;
  const char *text;
  Form form;
  Outcome outcome;
  int id;
  std::vector<int> samePosition;
  std::vector<int> candidates;
};

// gtest finds this PrintTo for the parameter type, so a failing instance prints its label instead
// of raw bytes.
void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.label; }

class SatelliteLookupTable : public ::testing::TestWithParam<LookupCase> {};

// The catalogue is static, so it is built once and shared by every instance of the table.
TEST_P(SatelliteLookupTable, FindsTheRowMeant) {
  static const SatelliteCatalogue catalogue;
  const LookupCase &c = GetParam();
  const SatelliteLookup r = findSatellite(catalogue, c.text);
  EXPECT_EQ(r.form, c.form);
  EXPECT_EQ(r.outcome, c.outcome);
  EXPECT_EQ(r.id, c.id);
  EXPECT_EQ(r.samePosition, c.samePosition);
  EXPECT_EQ(r.candidates, c.candidates);
}

// Digits alone read as a row id; ids out of range, or too long to fit, are Unknown with no
// candidates. A number with E or W reads as a position, and a decimal comma is accepted here. A
// position held by several rows returns the first, with the rest in samePosition. A position held
// by no row is Unknown and offers the nearest rows, measured across 0 and 180. Names ignore case
// and extra blanks and match on a prefix; a whole name wins over longer names it starts. Several
// prefix matches are Ambiguous, and a text found only inside names is Unknown with those rows as
// candidates. "-1" and empty text read as names.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, SatelliteLookupTable,
    ::testing::Values(
        LookupCase{"row", "7", Form::Row, Outcome::Found, 7, {}, {}},
        LookupCase{"row 0 with blanks", " 0 ", Form::Row, Outcome::Found, 0, {}, {}},
        LookupCase{"row past the last", "180", Form::Row, Outcome::Unknown, -1, {}, {}},
        LookupCase{"row of many digits", "99999999999999999999", Form::Row, Outcome::Unknown, -1, {}, {}},
        LookupCase{"position alone there", "19.2E", Form::Position, Outcome::Found, 7, {}, {}},
        LookupCase{"position in lower case with a blank", "19.2 e", Form::Position, Outcome::Found, 7, {}, {}},
        LookupCase{"whole degrees", "13E", Form::Position, Outcome::Found, 5, {}, {}},
        LookupCase{"tenths written out", "13.00e", Form::Position, Outcome::Found, 5, {}, {}},
        LookupCase{"decimal comma", "19,2E", Form::Position, Outcome::Found, 7, {}, {}},
        LookupCase{"west, two rows", "0.8W", Form::Position, Outcome::Found, 93, {94}, {}},
        LookupCase{"west, three rows", "7W", Form::Position, Outcome::Found, 97, {98, 99}, {}},
        LookupCase{"180 W is 180 E", "180W", Form::Position, Outcome::Found, 92, {}, {}},
        // 0.8 W lies 1.6 degrees from 0.8 E, across 0; 4.0 E lies 3.2 away.
        LookupCase{"nearest across 0", "0.8E", Form::Position, Outcome::Unknown, -1, {}, {93, 94}},
        LookupCase{"between two positions", "20E", Form::Position, Outcome::Unknown, -1, {}, {7}},
        LookupCase{"finer than a tenth", "19.25E", Form::Position, Outcome::Unknown, -1, {}, {7}},
        LookupCase{"nearest with two rows", "7.1W", Form::Position, Outcome::Unknown, -1, {}, {97, 98, 99}},
        LookupCase{"beyond 180 degrees", "181E", Form::Position, Outcome::Unknown, -1, {}, {}},
        LookupCase{"start of a name", "hot bird", Form::Name, Outcome::Found, 5, {}, {}},
        LookupCase{"blanks and case", "  HOT   Bird ", Form::Name, Outcome::Found, 5, {}, {}},
        LookupCase{"whole name", "Hot Bird 6,8,9", Form::Name, Outcome::Found, 5, {}, {}},
        LookupCase{"whole name that starts others", "amc 1", Form::Name, Outcome::Found, 154, {}, {}},
        LookupCase{"start of three names", "astra 1", Form::Name, Outcome::Ambiguous, -1, {}, {7, 10, 17}},
        LookupCase{"held inside one name", "sesat", Form::Name, Outcome::Unknown, -1, {}, {20}},
        LookupCase{"held inside many names",
                   "bird",
                   Form::Name,
                   Outcome::Unknown,
                   -1,
                   {},
                   // Eurobird, Hot Bird, Superbird (79, 86, 88), Atlantic Bird
                   {1, 3, 5, 6, 11, 14, 19, 79, 86, 88, 96, 98, 99, 101, 104}},
        LookupCase{"no such name", "sputnik", Form::Name, Outcome::Unknown, -1, {}, {}},
        LookupCase{"a negative number", "-1", Form::Name, Outcome::Unknown, -1, {}, {}},
        LookupCase{"empty", "", Form::Name, Outcome::Unknown, -1, {}, {}}));

} // namespace

namespace {

// Rows of the shipped catalogue: 7 Astra 19.2E; 9 and 10 at 23.5E; 92
// Intelsat 701 at 180.0E; 93 and 94 at 0.8W.
TEST(RowsNearPosition, WithinAToleranceAlongTheOrbit) {
  // Takes a position in tenths east and a tolerance in tenths, and returns ascending row ids
  // within that distance along the orbit. 195 is 3 from 192 and counts, while 196 is 4 away and
  // does not. -1798 is 2 from 1800 across 180.
  const korvane::SatelliteCatalogue catalogue;
  using korvane::rowsNearPosition;
  EXPECT_EQ(rowsNearPosition(catalogue, 192, 3), (std::vector<int>{7}));
  EXPECT_EQ(rowsNearPosition(catalogue, 195, 3), (std::vector<int>{7})) << "0.3 degree away counts";
  EXPECT_EQ(rowsNearPosition(catalogue, 196, 3), (std::vector<int>{}));
  EXPECT_EQ(rowsNearPosition(catalogue, 234, 3), (std::vector<int>{9, 10}));
  EXPECT_EQ(rowsNearPosition(catalogue, -1798, 3), (std::vector<int>{92})) << "179.8W is 0.2 from 180.0E";
  EXPECT_EQ(rowsNearPosition(catalogue, -8, 3), (std::vector<int>{93, 94}));
}

} // namespace
