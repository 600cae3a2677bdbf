// The sun-behind-the-satellite list against the plain way of finding it:
// every minute of each day whose declination passes the screen, the first
// minute of the smallest separation.

#include "sun/date_time.h"
#include "sun/sun_position.h"
#include "sun/sun_transit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvane {
namespace {

// Reference search done the plain way, over whole local days from the day of fromDay up to the
// same date one year later, excluding that date. Each day is first screened at local noon: the
// sun's declination against the satellite's apparent declination. A day that passes has all 1440
// minutes scanned, and it is kept if its best separation is within kSunTransitLimit.
std::vector<SunTransit> everyMinute(const SkyDirection &satellite, const SiteLocation &site, int zone,
                                    double fromDay) {
  std::vector<SunTransit> out;
  const double declination = apparentDeclination(satellite, site.LatitudeNorth);
  const double first = wholeDay(fromDay);
  const CivilDate d = civilDate(first);
  // From 2026-01-01 the end is 2027-01-01, so 365 days are scanned; a start later in a day still
  // begins at that day's midnight through wholeDay.
  const double end = dateValue(d.year + 1, d.month, d.day);
  for (double day = first; day < end; day += 1.0) {
    // Julian centuries since J2000, taken at local noon converted to UTC with the zone, as
    // sunEquatorial expects.
    const long double t = (julianDateFromUtc(utcFromLocal(day + 0.5, zone)) - 2451545.0L) / 36525.0L;
    // The extra 0.5 degree lets a day through when the declination drifts during the day away from
    // its noon value.
    if (std::abs(static_cast<double>(sunEquatorial(t).declinationDegrees) - declination) > kSunTransitLimit + 0.5)
      continue;
    // 360 degrees exceeds any separation, so the first minute always replaces it.
    SunTransit best{day, 360.0};
    for (int i = 0; i < 1440; ++i) {
      const double x = day + i / 1440.0;
      const HorizontalPosition sun = sunPosition(x, site, zone);
      const double s = angularSeparation(
          {static_cast<double>(sun.azimuthDegrees), static_cast<double>(sun.elevationDegrees)}, satellite);
      // Strict less-than keeps the earliest minute when several minutes tie for the smallest
      // separation.
      if (s < best.separation)
        best = {x, s};
    }
    if (best.separation <= kSunTransitLimit)
      out.push_back(best);
  }
  return out;
}

// Satellites low and high in the sky, north and south of the site, from
// northern, southern and equatorial sites.
TEST(SunTransitSearch, GivesTheListOfTheMinuteByMinuteSearch) {
  struct Case {
    SiteLocation site;
    int zone;
    SkyDirection satellite;
  };
  const Case cases[] = {
      {{56 + 46 / 60.0, 37 + 8 / 60.0}, 3, {181.35, 25.37}},
      {{56 + 46 / 60.0, 37 + 8 / 60.0}, 3, {137.09, 17.33}},
      {{56 + 46 / 60.0, 37 + 8 / 60.0}, 3, {250.1, 3.2}},
      {{-(33 + 52 / 60.0), 151 + 12 / 60.0}, 10, {8.57, 50.29}},
      {{-(33 + 52 / 60.0), 151 + 12 / 60.0}, 10, {-19.56, 48.83}},
      {{0.5, 20}, 1, {95, 80}},
      {{10, -75}, -5, {200, 76.5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.site.LatitudeNorth << " " << c.satellite.azimuth);
    // Both searches start on 2026-01-01, and EXPECT_EQ on the doubles below demands the very same
    // minute and the very same separation value, not a near one.
    const auto expected = everyMinute(c.satellite, c.site, c.zone, dateValue(2026, 1, 1));
    const auto found = sunTransits(c.satellite, c.site, c.zone, DateTime::fromCivil(2026, 1, 1));
    // Without this an empty reference would let a case pass with nothing compared.
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].minute, expected[i].minute) << i;
      EXPECT_EQ(found[i].separation, expected[i].separation) << i;
    }
  }
}

} // namespace
} // namespace korvane
