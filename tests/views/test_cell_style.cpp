#include "app/views/cell_style.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

const Daylight kDay{SunVisibility::RisesAndSets, 0.25, 0.75}; // 6:00 to 18:00
const CellStyle kGreyed{kSilver, kWhite, CellFont::ListDefault};

} // namespace

TEST(CellStyle, RowsOnOrBelowTheHorizonAreGreyedAsAWhole) {
  for (std::optional<long double> elevation :
       {std::optional<long double>(0), std::optional<long double>(-30.74), std::optional<long double>()})
    for (int cell : {kNameCell, kHemisphereCell, kAzimuthCell, kViewCell, kSunTimeCell})
      EXPECT_EQ(catalogueCellStyle(cell, elevation, 0.5, kDay), kGreyed) << cell;
}

TEST(CellStyle, VisibleRowsHighlightTheirComputedCells) {
  struct Case {
    int cell;
    CellStyle style;
  } cases[] = {
      {kNameCell, {kTeal, std::nullopt, CellFont::BoldTahoma}},
      {kHemisphereCell, {}},
      {kDegreesCell, {}},
      {kTenthsCell, {}},
      {kAzimuthCell, {kNavy, kSkyBlue, CellFont::ListDefault}},
      {kElevationCell, {kNavy, kSkyBlue, CellFont::ListDefault}},
      {kRotationCell, {kNavy, kSkyBlue, CellFont::ListDefault}},
      {kViewCell, {kBlue, std::nullopt, CellFont::BoldTahoma}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(catalogueCellStyle(c.cell, 0.01L, 0.5, kDay), c.style) << c.cell;
}

TEST(CellStyle, SunTimeIsMarkedStrictlyBetweenSunriseAndSunset) {
  const CellStyle marked{kNavy, kYellow, CellFont::ListDefault};
  const CellStyle unmarked{kWhite, kGrey, CellFont::ListDefault};
  struct Case {
    std::optional<double> time;
    CellStyle style;
  } cases[] = {
      {0.5, marked},
      {0.25 + 1.0 / 86400, marked}, // one second after sunrise
      {0.25, unmarked},
      {0.25 + 1e-12, unmarked}, // the same time read back from its text
      {0.75, unmarked},
      {0.1, unmarked},
      {std::nullopt, unmarked},
  };
  for (const Case &c : cases)
    EXPECT_EQ(catalogueCellStyle(kSunTimeCell, 17.33L, c.time, kDay), c.style) << c.time.value_or(-1);
}

TEST(CellStyle, DaylightInPolarDayAndNightAndPastMidnight) {
  // 20:00 to 08:00 the next morning: a zone far east of the site's longitude
  // puts the local sunset before the local sunrise.
  const Daylight wrapped{SunVisibility::RisesAndSets, 20.0 / 24, 8.0 / 24};
  const Daylight polarDay{SunVisibility::PolarDay, std::nullopt, std::nullopt};
  const Daylight polarNight{SunVisibility::PolarNight, std::nullopt, std::nullopt};
  // The days at the edge of the midnight sun: the sun rises and then stays up
  // past midnight, or was up since midnight and sets. The sun table's rule:
  // no sunset runs to midnight, no sunrise from midnight.
  const Daylight risesOnly{SunVisibility::PolarDay, 1.0 / 24, std::nullopt};
  const Daylight setsOnly{SunVisibility::PolarDay, std::nullopt, 23.0 / 24};
  struct Case {
    const char *name;
    Daylight daylight;
    double time;
    bool daylit;
  } cases[] = {
      {"polar day, midnight", polarDay, 0.0, true},
      {"polar day, noon", polarDay, 0.5, true},
      {"polar day, late evening", polarDay, 23.5 / 24, true},
      {"polar night, noon", polarNight, 0.5, false},
      {"polar night, midnight", polarNight, 0.0, false},
      {"wrapped, before midnight", wrapped, 22.0 / 24, true},
      {"wrapped, midnight", wrapped, 0.0, true},
      {"wrapped, early morning", wrapped, 7.0 / 24, true},
      {"wrapped, at sunset", wrapped, 8.0 / 24, false},
      {"wrapped, at sunrise", wrapped, 20.0 / 24, false},
      {"wrapped, noon", wrapped, 0.5, false},
      {"rises only, before sunrise", risesOnly, 0.5 / 24, false},
      {"rises only, late evening", risesOnly, 23.5 / 24, true},
      {"sets only, midnight", setsOnly, 0.0, true},
      {"sets only, after sunset", setsOnly, 23.5 / 24, false},
      {"plain day, midnight", kDay, 0.0, false},
      {"plain day, noon", kDay, 0.5, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(inDaylight(c.time, c.daylight), c.daylit) << c.name;
    const CellStyle style = catalogueCellStyle(kSunTimeCell, 10.0L, c.time, c.daylight);
    EXPECT_EQ(style.background, c.daylit ? kYellow : kGrey) << c.name;
  }
}
