// gpsd's JSON lines: the fix a TPV report gives, and everything else passed
// over. The lines follow gpsd's protocol documentation; the numbers are
// chosen by hand.

#include "sun/gpsd_report.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

TEST(GpsdReport, TheFixOfATpvReport) {
  struct Case {
    const char *line;
    int mode;
    std::optional<double> lat, lon, alt;
  };
  const Case cases[] = {
      // A 3D fix: altMSL before the older "alt", members gpsd adds passed over.
      {R"({"class":"TPV","device":"/dev/pts/1","mode":3,"lat":51.477778,"lon":-0.001388,"altHAE":91.5,"alt":40.0,"altMSL":46.5,"eph":19.0})",
       3, 51.477778, -0.001388, 46.5},
      // Only "alt" (older gpsd).
      {R"({"class":"TPV","mode":3,"lat":-33.868333,"lon":151.21,"alt":58})", 3, -33.868333, 151.21, 58.0},
      // A 2D fix has no altitude, whatever the line says.
      {R"({"class":"TPV","mode":2,"lat":-33.868333,"lon":151.21,"altMSL":12.5})", 2, -33.868333, 151.21, std::nullopt},
      // Nested objects and arrays, blanks, escapes and exponents are read over.
      {R"( { "class" : "TPV", "ecef":{"x":[1,2,{"y":"a\"}b"}]}, "mode" : 3 , "lat" : 5.2e1 , "lon" : 1.3405E1 } )", 3,
       52.0, 13.405, std::nullopt},
      // No fix yet, or no position: a mode, no fix.
      {R"({"class":"TPV","device":"/dev/pts/1","mode":1})", 1, std::nullopt, std::nullopt, std::nullopt},
      {R"({"class":"TPV","mode":3,"lat":52.5})", 3, std::nullopt, std::nullopt, std::nullopt},
      // A position off the globe is no fix.
      {R"({"class":"TPV","mode":3,"lat":91.0,"lon":13.4})", 3, std::nullopt, std::nullopt, std::nullopt},
      {R"({"class":"TPV","mode":2,"lat":52.0,"lon":-180.5})", 2, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    const GpsdReport r = parseGpsdReport(c.line);
    EXPECT_EQ(r.reportClass, "TPV");
    EXPECT_EQ(r.mode, c.mode);
    ASSERT_EQ(r.fix.has_value(), c.lat.has_value());
    if (!r.fix)
      continue;
    EXPECT_DOUBLE_EQ(r.fix->latitudeNorth, *c.lat);
    EXPECT_DOUBLE_EQ(r.fix->longitudeEast, *c.lon);
    EXPECT_EQ(r.fix->altitudeM, c.alt);
    EXPECT_EQ(r.fix->mode, c.mode);
  }
}

TEST(GpsdReport, OtherLinesGiveNoFix) {
  const GpsdReport devices = parseGpsdReport(
      R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyUSB0"},{"class":"DEVICE","path":"/dev/ttyACM0"}]})");
  EXPECT_EQ(devices.reportClass, "DEVICES");
  EXPECT_EQ(devices.deviceCount, 2);
  EXPECT_EQ(parseGpsdReport(R"({"class":"DEVICES","devices":[]})").deviceCount, 0);
  // A SKY report with a position-like member is not a fix.
  EXPECT_FALSE(parseGpsdReport(R"({"class":"SKY","mode":3,"lat":1,"lon":2})").fix);
  // Not one JSON object: no class at all.
  for (const char *line :
       {"", "not json", R"({"class":"TPV","mode":3,"lat":52.5,"lon":13.4)",
        R"({"class":"TPV","mode":3,"lat":52.5,"lon":13.4}})", R"(["class","TPV"])",
        R"({"class":"TPV","mode":3,"lat":5-2,"lon":13.4})", R"({"class":"TPV","mode":9,"lat":1,"lon":2})"}) {
    const GpsdReport r = parseGpsdReport(line);
    EXPECT_FALSE(r.fix) << line;
  }
  EXPECT_EQ(parseGpsdReport("not json").reportClass, "");
}

} // namespace
} // namespace korvane
