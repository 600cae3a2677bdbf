// The installation sheet's texts from the values the window shows.

#include "printout/sheet_content.h"
#include "sun/date_time.h"
#include "sun/magnetic_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

// Eutelsat W4 (36.0 E) from 56°46' N 37°08' E: azimuth 181.35, elevation
// 25.37, rotation -0.74 (the catalogue's published example for this site).
SheetInputs northernSite() {
  SheetInputs in;
  in.row.name = "Eutelsat W4,Sesat";
  in.row.position = *OrbitalPosition::fromTenths(360);
  in.row.angles = {181.35L, 25.37L, -0.74L, 12 * 60 + 44};
  in.date = DateTime::fromCivil(2026, 3, 17);
  in.localTimeOfDay = timeValue(12, 43, 30);
  in.zoneHours = 3;
  in.widthMm = 600;
  in.heightMm = 650;
  in.dish = offsetDish(600, 650, 25.37L);
  in.declination = 11.5;
  in.sunrise = timeValue(6, 41, 49);
  in.sunset = timeValue(18, 38, 56);
  in.sunriseAzimuth = 91.04;
  in.sunsetAzimuth = 268.95;
  in.sunAzimuth = 181.08;
  in.transits = std::vector<SunTransit>{{dateValue(2026, 3, 2) + timeValue(12, 40, 0), 0.42}};
  return in;
}

std::string value(const InstallationSheet &sheet, const std::string &caption) {
  for (const SheetLine &line : sheet.numbers)
    if (line.caption == caption)
      return line.value;
  return "(no line " + caption + ")";
}

TEST(InstallationSheetTexts, TheNumbersAnInstallerSets) {
  const InstallationSheet sheet = installationSheet(northernSite());
  EXPECT_EQ(sheet.caption.title, "Installation sheet");
  EXPECT_EQ(sheet.caption.satellite, "Eutelsat W4,Sesat 36.0E");
  EXPECT_EQ(sheet.caption.moment, "2026-03-17 12:43:30 UTC+3");
  EXPECT_EQ(value(sheet, "Azimuth (true north)"), "181.35\u00b0");
  // 181.35 - 11.5 = 169.85.
  EXPECT_EQ(value(sheet, "Compass bearing (magnetic north)"), "169.85\u00b0 (declination 11.5\u00b0 E)");
  EXPECT_EQ(value(sheet, "Elevation"), "25.37\u00b0");
  EXPECT_EQ(value(sheet, "LNB rotation"),
            "-0.74\u00b0: turn clockwise, seen from behind the dish facing the satellite");
  EXPECT_EQ(value(sheet, "Dish (W x H)"), "600 x 650 mm");
  // acos(600 / 650) = 22.62; L = 25.37 - 22.62 = 2.75; X = 650 sin 2.75 = 31.2.
  EXPECT_EQ(value(sheet, "Offset angle"), "22.62\u00b0");
  EXPECT_EQ(value(sheet, "Face tilt L"), "2.75\u00b0: the face leans back (looks up)");
  EXPECT_EQ(value(sheet, "Plumb measure X"),
            "31 mm: the bottom rim stands 31 mm in front of a plumb line hung from the top rim");
  EXPECT_EQ(value(sheet, "Sun at the satellite's azimuth"), "12:44 UTC+3");
  EXPECT_EQ(value(sheet, "Sunrise"), "06:41:49, azimuth 91.04\u00b0");
  EXPECT_EQ(value(sheet, "Sunset"), "18:38:56, azimuth 268.95\u00b0");
  // 181.08 - 181.35 = -0.27, that is 359.73: the template's line.
  EXPECT_EQ(value(sheet, "Sun at 12:43:30"),
            "azimuth 181.08\u00b0; the sun's azimuth less the satellite's 359.73\u00b0");
  EXPECT_DOUBLE_EQ(sheet.satSunDifference, 359.73);
  EXPECT_EQ(sheet.transitLines, std::vector<std::string>{"2026-03-02 12:40  0.42\u00b0"});
}

TEST(InstallationSheetTexts, TheOtherWaysEachNumberCanGo) {
  SheetInputs in = northernSite();
  // A low satellite: L = 10 - 22.62 = -12.62, X = 650 sin(-12.62) = -142.0.
  in.dish = offsetDish(600, 650, 10);
  in.row.angles.rotation = 3.1L;
  in.row.angles.sunMinute.reset();
  in.declination.reset();
  in.sunrise.reset();
  in.sunset.reset();
  in.sunriseAzimuth.reset();
  in.sunsetAzimuth.reset();
  in.visibility = SunVisibility::PolarDay;
  in.transits = std::vector<SunTransit>{};
  in.separator = ',';
  InstallationSheet sheet = installationSheet(in);
  EXPECT_EQ(value(sheet, "Face tilt L"), "-12,62\u00b0: the face leans forward (looks down)");
  EXPECT_EQ(value(sheet, "Plumb measure X"),
            "-142 mm: the bottom rim stands 142 mm behind a plumb line hung from the top rim");
  EXPECT_EQ(value(sheet, "LNB rotation"),
            "3,1\u00b0: turn counter-clockwise, seen from behind the dish facing the satellite");
  EXPECT_EQ(value(sheet, "Compass bearing (magnetic north)"), "none: the magnetic model covers the years 2025 to 2029");
  EXPECT_EQ(value(sheet, "Sun at the satellite's azimuth"), "not on this day");
  EXPECT_EQ(value(sheet, "Sunrise"), "polar day: the sun stays up all day");
  EXPECT_EQ(sheet.transitLines, std::vector<std::string>{"none within 2 degrees in the next 12 months"});

  in.visibility = SunVisibility::PolarNight;
  in.dish.reset();
  in.transits.reset();
  in.row.angles.elevation = -4.5L;
  sheet = installationSheet(in);
  EXPECT_EQ(value(sheet, "Sunset"), "polar night: the sun stays below the horizon");
  EXPECT_EQ(value(sheet, "Offset angle"), "needs the dish's width and height");
  EXPECT_EQ(value(sheet, "Elevation"), "-4,5\u00b0: the satellite is below the horizon here");
  EXPECT_TRUE(std::none_of(sheet.numbers.begin(), sheet.numbers.end(),
                           [](const SheetLine &l) { return l.caption == "Plumb measure X"; }));
  EXPECT_EQ(sheet.transitLines, std::vector<std::string>{"none: the satellite is below the horizon at this site"});
}

// Where the magnetic model itself says a compass cannot be trusted, near the
// magnetic poles where the field's horizontal part is weak, the sheet gives
// the true azimuth alone and says why; so it does at a pole and outside the
// model's years.
TEST(InstallationSheetTexts, TheCompassBearingOnlyWhereACompassCanBeTrusted) {
  const struct {
    const char *name;
    std::optional<double> declination, horizontal;
    double latitudeDegrees;
    std::string shown;
  } cases[] = {
      {"a strong field", 11.5, 17000, 56, "169.85\u00b0 (declination 11.5\u00b0 E)"},
      {"6000 nT, just outside the zones", 11.5, 6000, 56, "169.85\u00b0 (declination 11.5\u00b0 E)"},
      {"the caution zone", 11.5, 5999.6, 56,
       "none: a compass is unreliable this near the magnetic pole (the horizontal field is 5999 nT, under 6000 nT, "
       "the magnetic model's caution zone); set the dish by the true azimuth"},
      {"the blackout zone", 11.5, 1842.4, 56,
       "none: a compass is useless this near the magnetic pole (the horizontal field is 1842 nT, under 2000 nT, the "
       "magnetic model's blackout zone); set the dish by the true azimuth"},
      {"outside the years", std::nullopt, std::nullopt, 56, "none: the magnetic model covers the years 2025 to 2029"},
      {"at the pole", std::nullopt, std::nullopt, 90,
       "none: the magnetic model does not cover the poles; set the dish by the true azimuth"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SheetInputs in = northernSite();
    in.declination = c.declination;
    in.horizontalIntensity = c.horizontal;
    in.site.latitudeDegrees = c.latitudeDegrees;
    in.site.latitudeMinutes = 0;
    EXPECT_EQ(value(installationSheet(in), "Compass bearing (magnetic north)"), c.shown);
  }
}

// At 89°54' N the field's horizontal part is under 2000 nT: the sheet's
// inputs carry it from the site and day, and the sheet gives no bearing. Every
// geostationary satellite is below the horizon there, and the front ends make
// no sheet for one: the reason names its elevation.
TEST(InstallationSheetTexts, APolarSiteGetsNoCompassBearing) {
  SiteMoment moment;
  RecalculationInput input;
  input.site = SiteFields{89, 54, false, 0, 0, false};
  input.date = DateTime::fromCivil(2026, 3, 17);
  input.localTimeOfDay = timeValue(12, 0, 0);
  moment.recalculate(input);
  const SatelliteEntry &row = moment.catalogue().row(20);
  const SheetInputs in = sheetInputs(moment, row, 600, 650, std::nullopt, std::nullopt);
  ASSERT_TRUE(in.declination);
  ASSERT_TRUE(in.horizontalIntensity);
  EXPECT_EQ(compassZone(*in.horizontalIntensity), CompassZone::Blackout) << *in.horizontalIntensity;
  const std::string bearing = value(installationSheet(in), "Compass bearing (magnetic north)");
  EXPECT_TRUE(bearing.starts_with("none: a compass is useless this near the magnetic pole")) << bearing;
  EXPECT_EQ(bearing.find("declination"), std::string::npos) << bearing;

  // 36.0 E from 89°54' N: cos g = cos 89.9 cos 36 = 0.001412; elevation
  // atan((0.001412 - 6378.137 / 42164.17) / sin g) = -8.52.
  EXPECT_EQ(noSheetReason(row, "row 20"), "row 20 is below the horizon here (elevation -8.52\u00b0): no sheet to make");
  EXPECT_EQ(noSheetReason(row, "row 20", ','),
            "row 20 is below the horizon here (elevation -8,52\u00b0): no sheet to make");
  EXPECT_EQ(noSheetReason(northernSite().row, "row 20"), std::nullopt);
}

} // namespace
} // namespace korvane
