// Each kept behaviour of the compatibility table, shown on the code that does
// it. A failure here means a kept behaviour changed: decide, then update the
// table and this test together.

#include "jobs/compatibility.h"

#include "common/numbers.h"
#include "geometry/look_angles.h"
#include "sun/angle.h"
#include "sun/clock_fields.h"
#include "tuner/transponder.h"
#include "tuner/transponder_file.h"
#include "tuner/transponder_lists.h"
#include "tuner/tune.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvane;

TEST(Compatibility, EveryEntryIsNamedOnceAndSaysWhatWhyAndWhere) {
  std::set<Compatibility> seen;
  for (const auto &e : kCompatibilityTable) {
    EXPECT_TRUE(seen.insert(e.id).second);
    EXPECT_FALSE(e.behaviour.empty());
    EXPECT_FALSE(e.reason.empty());
    EXPECT_FALSE(e.where.empty());
    EXPECT_EQ(&compatibilityEntry(e.id), &e);
  }
}

TEST(Compatibility, EachKeptBehaviourHolds) {
  // Sydney with the selector on N counts from north through east; on S the
  // same site counts from north, negative to the west.
  LookSite sydney{-33.87L, 151.21L, true};
  const double south = satAzimuth(sydney, 140.0L);
  sydney.southSelector = false;
  const double north = satAzimuth(sydney, 140.0L);
  EXPECT_GE(south, -90);
  EXPECT_LE(south, 90);
  EXPECT_NEAR(north - south, 180, 1e-9);

  EXPECT_EQ(Latitude().withDegrees(91).degrees(), 1);
  EXPECT_EQ(Longitude().withDegrees(200).degrees(), 20);
  EXPECT_EQ(Latitude().withDegrees(65536 + 45).degrees(), 45); // the low 16 bits

  EXPECT_EQ(zoneFromField(5.125L), 5);
  EXPECT_EQ(zoneFromField(5.375L), 5.5);
  EXPECT_FALSE(zoneInRange(14.25));

  TuneSettings settings;
  settings.polarizationIndex = 1;
  Transponder row;
  row.frequencyMhz = 11000;
  row.symbolRateKsps = 27500;
  row = transponderFromLine("11000,X,27500,34");
  selectTransponderRow(row, settings);
  EXPECT_EQ(settings.polarizationIndex, 1);
  row.polarization = Polarization::Right;
  selectTransponderRow(row, settings);
  EXPECT_EQ(settings.polarizationIndex, 0);

  EXPECT_EQ(positionText(-1800), "180.0E");
  EXPECT_EQ(positionText(1800), "180.0E");

  EXPECT_EQ(roundHundredths(0.125L), 0.12L);
  EXPECT_EQ(roundHundredths(0.135L), 0.14L);
}
