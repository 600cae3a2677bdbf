// korvane sheet: the installation sheet's PDF for two sites, read back as a
// person holds it: two A4 pages rendered with pdftoppm and measured, their
// text read with pdftotext.

#include "korvane_process.h"
#include "pdf_pages.h"
#include "printout/sky_pictures.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace korvane::test {
namespace {

struct SheetSite {
  const char *name;
  std::vector<std::string> args; // satellite, site and moment
  std::vector<const char *> caption;
  std::vector<const char *> numbers;
};

// The look angles by hand, from the site and the satellite on a spherical
// earth (radius 6378.137 km, geostationary radius 42164.17 km): the
// satellite's position less the site's, in the site's east, north and up
// directions; azimuth atan2(east, north), elevation atan2(up, horizontal).
// The dish 600 x 650: offset acos(600 / 650) = 22.62; L = elevation - 22.62;
// X = 650 sin L.
const SheetSite kSites[] = {
    // 36.0 E from 56°46' N 37°08' E: azimuth 181.35, elevation 25.37;
    // L = 2.75, X = 31.2.
    {"north",
     {"--sat", "20", "--lat", "56:46N", "--lon", "37:08E", "--date", "2026-03-17", "--time", "12:43:30", "--zone", "3"},
     {"Installation sheet: Eutelsat W4,Sesat 36.0E", "Site: 56\u00b046' N 37\u00b008' E (56.7667, 37.1333)",
      "Date and local time: 2026-03-17 12:43:30 UTC+3"},
     {"Azimuth (true north) 181.35\u00b0", "Elevation 25.37\u00b0", "Offset angle 22.62\u00b0",
      "Face tilt L 2.75\u00b0", "Plumb measure X 31 mm", "turn clockwise"}},
    // 156.0 E from 33°52' S 151°12' E: azimuth 8.57, elevation 50.29;
    // L = 27.67, X = 301.8. Sydney keeps UTC+10 in June (no daylight saving).
    {"south",
     {"--sat", "156.0E", "--lat", "33:52S", "--lon", "151:12E", "--date", "2026-06-21", "--time", "10:00:00", "--tz",
      "Australia/Sydney"},
     {"Installation sheet: Optus C1 156.0E", "Site: 33\u00b052' S 151\u00b012' E (-33.8667, 151.2000)",
      "Date and local time: 2026-06-21 10:00:00 UTC+10"},
     {"Azimuth (true north) 8.57\u00b0", "Elevation 50.29\u00b0", "Offset angle 22.62\u00b0", "Face tilt L 27.67\u00b0",
      "Plumb measure X 302 mm"}},
};

void PrintTo(const SheetSite &site, std::ostream *out) { *out << site.name; }

class KorvaneSheet : public ::testing::TestWithParam<SheetSite> {};

// An environment variable unset while the object lives, as it was after.
class UnsetVariable {
public:
  explicit UnsetVariable(const char *name) : name_(name) {
    if (const char *value = std::getenv(name))
      value_ = value;
    ::unsetenv(name);
  }
  ~UnsetVariable() {
    if (value_)
      ::setenv(name_, value_->c_str(), 1);
  }

private:
  const char *name_;
  std::optional<std::string> value_;
};

// The point `fraction` of the radius out from the pin towards `azimuth`
// (north down, east to the left), and whether the shadow line shows there.
bool shadowAt(const QImage &page, QPointF pin, double radius, double azimuth, double fraction) {
  const double a = (azimuth + 90) * M_PI / 180;
  const QPoint p = (pin + fraction * radius * QPointF(std::cos(a), std::sin(a))).toPoint();
  return !colourBox(page.copy(QRect(p - QPoint(2, 2), QSize(5, 5))), printColour::shadow).isEmpty();
}

TEST_P(KorvaneSheet, TwoA4PagesWithTheNumbersAndTheTemplate) {
  ProgramCopy copy;
  const std::filesystem::path pdf = copy.path() / "sheet.pdf";
  std::vector<std::string> args = {"sheet"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.insert(args.end(), {"--output", pdf.string()});
  // Without XDG_RUNTIME_DIR Qt has a warning to give: it stays off the terminal.
  const UnsetVariable noRuntimeFolder("XDG_RUNTIME_DIR");
  const KorvaneRun run = runKorvane(copy, args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(pdfPageCount(pdf), 2);

  // The caption and the numbers on the first page.
  const QString first = pdfText(pdf, 1).simplified();
  for (const char *words : GetParam().caption)
    EXPECT_TRUE(first.contains(QString::fromUtf8(words))) << words << " not in " << first.toStdString();
  for (const char *words : GetParam().numbers)
    EXPECT_TRUE(first.contains(QString::fromUtf8(words))) << words << " not in " << first.toStdString();
  // 2026 lies in the magnetic model's years.
  EXPECT_TRUE(first.contains("(declination")) << first.toStdString();
  // The days 'transit' lists for the same site and day.
  std::vector<std::string> transitArgs = {"transit"};
  transitArgs.insert(transitArgs.end(), GetParam().args.begin(), GetParam().args.end());
  transitArgs.erase(std::find(transitArgs.begin(), transitArgs.end(), "--time"),
                    std::find(transitArgs.begin(), transitArgs.end(), "--time") + 2);
  const KorvaneRun transit = runKorvane(copy, transitArgs);
  ASSERT_EQ(transit.status, 0) << transit.err;
  int days = 0;
  for (const QString &line : QString::fromStdString(transit.out).split('\n', Qt::SkipEmptyParts)) {
    EXPECT_TRUE(first.contains(line.section(' ', 0, 1))) << line.toStdString();
    ++days;
  }
  EXPECT_GT(days, 0);

  // The second page: the caption again, and the template across the
  // printable width of an A4 page, 210 mm less two margins of 15 mm.
  EXPECT_TRUE(pdfText(pdf, 2).simplified().contains(QString::fromUtf8(GetParam().caption[1])));
  const int dpi = 100;
  const QImage page = renderPdfPage(pdf, 2, dpi);
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(pixelsToMm(page.width(), dpi), 210, 0.5);
  EXPECT_NEAR(pixelsToMm(page.height(), dpi), 297, 0.5);
  const QRect ring = colourBox(page, printColour::ring);
  EXPECT_GE(pixelsToMm(ring.width(), dpi), 150);
  EXPECT_GE(pixelsToMm(ring.left(), dpi), 14.5);
  EXPECT_GE(pixelsToMm(page.width() - 1 - ring.right(), dpi), 14.5);
  const QRect ink = inkBox(page);
  EXPECT_GE(pixelsToMm(ink.top(), dpi), 14.5);
  EXPECT_GE(pixelsToMm(page.height() - 1 - ink.bottom(), dpi), 14.5);

  // The shadow line the way the first page's difference says, from the pin
  // a radius up from the ring's bottom (its box holds the arrow above it).
  const QRegularExpressionMatch difference =
      QRegularExpression(QString::fromUtf8("the sun's azimuth less the satellite's ([0-9.]+)\u00b0"))
          .match(pdfText(pdf, 1, true).simplified());
  ASSERT_TRUE(difference.hasMatch());
  const double d = difference.captured(1).toDouble();
  const QPointF pin(ring.center().x(), ring.bottom() - ring.width() / 2.0);
  for (const double fraction : {0.3, 0.6, 0.9}) {
    EXPECT_TRUE(shadowAt(page, pin, ring.width() / 2.0, d, fraction)) << d << " at " << fraction;
    EXPECT_FALSE(shadowAt(page, pin, ring.width() / 2.0, d + 180, fraction)) << d << " at " << fraction;
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, KorvaneSheet, ::testing::ValuesIn(kSites),
                         [](const auto &row) { return std::string(row.param.name); });

// Near the south magnetic pole satellites stand above the horizon, but the
// field's horizontal part is weak there (the magnetic model's blackout zone
// under 2000 nT, its caution zone under 6000 nT): the sheet gives the true
// azimuth alone and says why.
TEST(KorvaneSheetNearTheMagneticPole, NoCompassBearing) {
  const struct {
    const char *name;
    std::vector<std::string> args;
    const char *says;
  } cases[] = {
      {"64 S 136 E, the blackout zone",
       {"--sat", "51", "--lat", "64S", "--lon", "136E"},
       "Compass bearing (magnetic north) none: a compass is useless this near the magnetic pole"},
      {"60 S 140 E, the caution zone",
       {"--sat", "54", "--lat", "60S", "--lon", "140E"},
       "Compass bearing (magnetic north) none: a compass is unreliable this near the magnetic pole"},
  };
  const ProgramCopy copy;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path pdf = copy.path() / "sheet.pdf";
    std::vector<std::string> args = {"sheet",  "--date", "2026-03-17", "--time",    "12:00:00",
                                     "--zone", "9",      "--output",   pdf.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const KorvaneRun run = runKorvane(copy, args);
    ASSERT_EQ(run.status, 0) << run.err;
    const QString first = pdfText(pdf, 1, true).simplified(); // in reading order, the compass's letters apart
    EXPECT_TRUE(first.contains(c.says)) << first.toStdString();
    EXPECT_TRUE(first.contains("set the dish by the true azimuth")) << first.toStdString();
    EXPECT_FALSE(first.contains("(declination")) << first.toStdString();
  }
}

// A satellite below the horizon gets no sheet, and its elevation is named:
// 113.0 E from 56°46' N 37°08' E, and 36.0 E from 89°54' N, where every
// geostationary satellite is below the horizon. By hand, on the spherical
// earth above: cos g = cos(latitude) cos(longitude difference); elevation
// atan((cos g - 6378.137 / 42164.17) / sin g): -1.01 and -8.52.
TEST(KorvaneSheetErrors, NoSheetForASatelliteBelowTheHorizon) {
  const struct {
    std::vector<std::string> args;
    const char *error;
  } cases[] = {
      {{"--sat", "65", "--lat", "56:46N", "--lon", "37:08E"},
       "korvane: row 65 is below the horizon here (elevation -1.01\u00b0): no sheet to make\n"},
      {{"--sat", "20", "--lat", "89:54N", "--lon", "0E"},
       "korvane: row 20 is below the horizon here (elevation -8.52\u00b0): no sheet to make\n"},
  };
  const ProgramCopy copy;
  for (const auto &c : cases) {
    const std::filesystem::path pdf = copy.path() / "sheet.pdf";
    std::vector<std::string> args = {"sheet", "--output", pdf.string(), "--zone", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const KorvaneRun run = runKorvane(copy, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.error);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
}

TEST(KorvaneSheetErrors, AFileNeededAndOneThatCannotBeWritten) {
  ProgramCopy copy;
  KorvaneRun run = runKorvane(copy, {"sheet", "--sat", "20", "--lat", "56:46N", "--lon", "37:08E"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'sheet' needs --output FILE.pdf"), std::string::npos) << run.err;

  const std::filesystem::path absent = copy.path() / "absent" / "sheet.pdf";
  run = runKorvane(copy, {"sheet", "--sat", "20", "--lat", "56:46N", "--lon", "37:08E", "--output", absent.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot save the installation sheet to \"" + absent.string() + "\""), std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(absent.parent_path()));

  // A folder in the file's place is left as it is.
  const std::filesystem::path folder = copy.path() / "folder.pdf";
  std::filesystem::create_directory(folder);
  run = runKorvane(copy, {"sheet", "--sat", "20", "--lat", "56:46N", "--lon", "37:08E", "--output", folder.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace
} // namespace korvane::test
