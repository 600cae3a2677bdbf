// korvane site --gpsd against a real gpsd, run by gpsfake (Debian's gpsd and
// gpsd-clients) on NMEA logs written here: a 3D fix at a known place, a 2D
// fix, a receiver without a fix, and no gpsd at all.

#include "fake_gps.h"
#include "korvane_process.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// One line of the output, "name: value", by its name.
std::string field(const std::string &out, const std::string &name) {
  const std::string key = name + ": ";
  const size_t at = out.find(key);
  if (at == std::string::npos)
    return "<none>";
  const size_t end = out.find('\n', at);
  return out.substr(at + key.size(), end - at - key.size());
}

TEST(GpsdSite, PrintsTheFixOfTheReceiver) {
  if (!haveGpsfake())
    GTEST_SKIP() << "gpsfake is not installed (Debian package gpsd-clients, with gpsd)";
  struct Case {
    const char *what;
    std::string log;
    const char *latitude, *longitude, *altitude, *fix;
  };
  // The degrees worked by hand from the NMEA fields: 51 deg 28.6667 min =
  // 51 + 28.6667 / 60 = 51.477778; 0 deg 0.0833 min W = -0.001388 (-0.0013883,
  // rounded to six places); 33 deg 52.1 min S = -33.868333; 151 deg 12.6 min E
  // = 151.21.
  const Case cases[] = {
      {"3D fix at the Greenwich meridian", nmeaLog("5128.6667,N", "00000.0833,W", "46.5", true), "51.477778",
       "-0.001388", "46.5", "3d"},
      {"2D fix south and east", nmeaLog("3352.1000,S", "15112.6000,E", "", true), "-33.868333", "151.210000", "", "2d"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramCopy copy;
    const FakeGps gps(copy, c.log);
    ASSERT_TRUE(gps.running());
    const KorvaneRun run = runKorvane(copy, {"site", "--gpsd", gps.address(), "--seconds", "10"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(field(run.out, "latitude"), c.latitude);
    EXPECT_EQ(field(run.out, "longitude"), c.longitude);
    EXPECT_EQ(field(run.out, "altitude_m"), c.altitude);
    EXPECT_EQ(field(run.out, "fix"), c.fix);
  }
}

TEST(GpsdSite, WithoutAFixOrAGpsdExitsWithTheReason) {
  const ProgramCopy copy;
  // Nothing listens: refused at once, long before the wait is over.
  const KorvaneRun none = runKorvane(copy, {"site", "--gpsd", "127.0.0.1:" + std::to_string(freePort())});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("is gpsd running?"), std::string::npos) << none.err;
  EXPECT_EQ(none.out, "");

  if (!haveGpsfake())
    GTEST_SKIP() << "gpsfake is not installed (Debian package gpsd-clients, with gpsd)";
  const FakeGps gps(copy, nmeaLog("", "", "", false));
  ASSERT_TRUE(gps.running());
  const KorvaneRun noFix = runKorvane(copy, {"site", "--gpsd", gps.address(), "--seconds", "2"});
  EXPECT_EQ(noFix.status, 1);
  EXPECT_NE(noFix.err.find("has no fix within 2 s"), std::string::npos) << noFix.err;
  EXPECT_EQ(noFix.out, "");
}

} // namespace
} // namespace korvane::test
