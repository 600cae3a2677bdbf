// The sun report: its lines, the sun table's daylight minutes, the
// Windows-1251 text and the safe save.

#include "program_copy.h"
#include "sun/report_file.h"
#include "sun/sun_report.h"
#include "sun/text_encoding.h"
#include "sun_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;
using sun_test::march17;
namespace fs = std::filesystem;

namespace {

// The default site on 17 March 2009, zone +3: sunrise 06:41:49.4 and sunset
// 18:38:56.9 local, as the sun-time component gives them.
ReportInputs march17Inputs() {
  ReportInputs in;
  in.version = "1.10.0.45";
  in.webAddress = "https://www.example.org/korvane/";
  in.satellite = ReportSatellite{"Eutelsat W5", "E", "70", "5", "180", "25.37", "-12.5", "12:40", "-435"};
  in.dateText = "17.03.2009";
  in.date = march17();
  in.site = sun_test::kDefaultSite;
  in.zoneHours = 3;
  in.sunrise = march17() + timeValue(6, 41, 49, 400);
  in.sunset = march17() + timeValue(18, 38, 56, 900);
  return in;
}

// The lines after "Sun table ".
std::vector<std::string> tableOf(const SunReport &r) {
  auto it = std::find(r.lines.begin(), r.lines.end(), "Sun table ");
  EXPECT_NE(it, r.lines.end());
  return it == r.lines.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, r.lines.end());
}

bool hasLineFor(const std::vector<std::string> &table, const std::string &clock) {
  const std::string prefix = "Time: " + clock + " ";
  return std::any_of(table.begin(), table.end(), [&](const std::string &l) { return l.rfind(prefix, 0) == 0; });
}

} // namespace

TEST(SunReport, LaysOutTheHeaderSatelliteAndTransponders) {
  ReportInputs in = march17Inputs();
  in.transponders = {{"10719", "27500", "V", "55", "70"}, {"11034", "30000", "H", "0", "0"}};
  const SunReport r = buildSunReport(in);
  ASSERT_FALSE(r.error);
  const std::vector<std::string> head(r.lines.begin(), r.lines.begin() + 17);
  const std::vector<std::string> expected = {"Velmora TV: Installer's assistant v.1.10.0.45",
                                             "https://www.example.org/korvane/",
                                             " ",
                                             "Date:  17.03.2009",
                                             "Satellite: Eutelsat W5 70.5E",
                                             " ",
                                             "Azimuth: 180",
                                             "Azimuth=Sun at : 12:40",
                                             "Elevation: 25.37 (-435 mm)",
                                             "Converter: -12.5",
                                             " ",
                                             "Transponders ",
                                             "FR:10719 SR:27500 POL:V LEV:55 QUAL:70",
                                             "FR:11034 SR:30000 POL:H LEV:0 QUAL:0",
                                             " ",
                                             "Sun table ",
                                             "Time: 6:42 Sun: 91.16 o   Sat-Sun= 271.16 o"};
  EXPECT_EQ(head, expected);

  // A panel without a dish size has no X: the line says so, not "size? mm".
  in.satellite->plumbMm.reset();
  EXPECT_EQ(buildSunReport(in).lines[8], "Elevation: 25.37 (no dish size)");
}

TEST(SunReport, EmptyGridGoesStraightToTheSunTable) {
  ReportInputs in = march17Inputs();
  const SunReport r = buildSunReport(in);
  const auto at = std::find(r.lines.begin(), r.lines.end(), "Transponders ");
  ASSERT_NE(at, r.lines.end());
  ASSERT_GE(r.lines.end() - at, 3);
  EXPECT_EQ(*(at + 1), " ");
  EXPECT_EQ(*(at + 2), "Sun table ");
}

TEST(SunReport, NoSatelliteGivesTheTwoHeaderLinesOnly) {
  ReportInputs in = march17Inputs();
  in.satellite.reset();
  const SunReport r = buildSunReport(in);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"Velmora TV: Installer's assistant v.1.10.0.45",
                                               "https://www.example.org/korvane/"}));
  // The window gives the title's words in its own language.
  in.title = "Велмора ТВ: Помощник установщика v.";
  EXPECT_EQ(buildSunReport(in).lines.front(), "Велмора ТВ: Помощник установщика v.1.10.0.45");
}

TEST(SunReport, TableCoversTheDaylightMinutesOfTheDefaultDay) {
  const auto table = tableOf(buildSunReport(march17Inputs()));
  ASSERT_EQ(table.size(), 717u);
  EXPECT_EQ(table.front(), "Time: 6:42 Sun: 91.16 o   Sat-Sun= 271.16 o");
  EXPECT_EQ(table.back(), "Time: 18:38 Sun: 269.02 o   Sat-Sun= 89.02 o");
  // 12:40 is line 12:40 - 6:42 = 358 minutes in.
  EXPECT_EQ(table[358], "Time: 12:40 Sun: 180.05 o   Sat-Sun= 0.05 o");
  EXPECT_EQ(table[359], "Time: 12:41 Sun: 180.34 o   Sat-Sun= 0.34 o");
  EXPECT_EQ(table[360], "Time: 12:42 Sun: 180.64 o   Sat-Sun= 0.64 o");
}

TEST(SunReport, NumbersUseTheDecimalSeparator) {
  ReportInputs in = march17Inputs();
  in.decimalSeparator = ',';
  in.satellite->azimuth = "180,5";
  const auto table = tableOf(buildSunReport(in));
  ASSERT_EQ(table.size(), 717u);
  // 180.34 - 180.5 = -0.16, that is 359.84.
  EXPECT_EQ(table[359], "Time: 12:41 Sun: 180,34 o   Sat-Sun= 359,84 o");
}

TEST(SunReport, AzimuthThatIsNotANumberStopsAfterTheLinesMade) {
  ReportInputs in = march17Inputs();
  in.satellite->azimuth = "18O";
  const SunReport r = buildSunReport(in);
  ASSERT_TRUE(r.error);
  EXPECT_NE(r.error->find("18O"), std::string::npos);
  EXPECT_EQ(r.lines.back(), "Sun table ");
}

// The section after the table: the days of the sun behind the satellite,
// the line for an empty list, and the section also when the table is missing.
TEST(SunReport, AppendsTheSunBehindTheSatelliteAfterTheTable) {
  ReportInputs in = march17Inputs();
  // 2 and 3 March 2009: 12:40 and 12:41 (the second value a hair before the
  // minute, as a sum of day and minutes gives it), 23:59 on 11 October.
  in.transits = std::vector<SunTransit>{{dateValue(2009, 3, 2) + timeValue(12, 40, 0), 0.4},
                                        {dateValue(2009, 3, 3) + 761 / 1440.0 - 1e-9, 1.996},
                                        {dateValue(2009, 10, 11) + timeValue(23, 59, 0), 0.0}};
  const std::vector<std::string> days = {" ", "Sun behind the satellite ", "2009-03-02 12:40  0.40 o",
                                         "2009-03-03 12:41  2.00 o", "2009-10-11 23:59  0.00 o"};
  SunReport r = buildSunReport(in);
  ASSERT_EQ(r.lines.size(), 14u + 717u + days.size());
  EXPECT_EQ(r.lines[14 + 716], "Time: 18:38 Sun: 269.02 o   Sat-Sun= 89.02 o"); // the table is as before
  EXPECT_EQ(std::vector<std::string>(r.lines.end() - 5, r.lines.end()), days);

  in.decimalSeparator = ',';
  in.satellite->azimuth = "180,0";
  EXPECT_EQ(buildSunReport(in).lines.back(), "2009-10-11 23:59  0,00 o");

  // A bad azimuth leaves out the table only.
  in.satellite->azimuth = "x";
  in.decimalSeparator = '.';
  r = buildSunReport(in);
  ASSERT_TRUE(r.error);
  ASSERT_EQ(r.lines.size(), 14u + days.size());
  EXPECT_EQ(r.lines[13], "Sun table ");
  EXPECT_EQ(std::vector<std::string>(r.lines.begin() + 14, r.lines.end()), days);

  in.transits->clear();
  r = buildSunReport(in);
  EXPECT_EQ(
      std::vector<std::string>(r.lines.begin() + 14, r.lines.end()),
      (std::vector<std::string>{" ", "Sun behind the satellite ", "none within 2 degrees in the next 12 months"}));
  in.satelliteBelowHorizon = true;
  EXPECT_EQ(buildSunReport(in).lines.back(), "none: the satellite is below the horizon at this site");
}

// Which minutes get a line: strictly between sunrise and sunset, across the
// local midnight when the zone puts the sunset's clock time first, and the
// days without a sunrise or a sunset.
struct DaylightRow {
  const char *what;
  std::optional<double> sunrise; // time of day
  std::optional<double> sunset;
  SunVisibility visibility;
  std::size_t lines; // table lines, the note included
  const char *note;  // the first line after "Sun table ", nullptr for a table line
  const char *firstClock;
  const char *lastClock;
  std::vector<const char *> absent;
};

class SunReportDaylight : public testing::TestWithParam<DaylightRow> {};

TEST_P(SunReportDaylight, ListsTheDaylightMinutes) {
  const DaylightRow &row = GetParam();
  ReportInputs in = march17Inputs();
  in.sunrise = row.sunrise ? std::optional<double>(march17() + *row.sunrise) : std::nullopt;
  in.sunset = row.sunset ? std::optional<double>(march17() + *row.sunset) : std::nullopt;
  in.visibility = row.visibility;
  auto table = tableOf(buildSunReport(in));
  ASSERT_EQ(table.size(), row.lines) << row.what;
  if (row.note) {
    EXPECT_EQ(table.front(), row.note) << row.what;
    table.erase(table.begin());
  }
  if (row.firstClock) {
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().rfind(std::string("Time: ") + row.firstClock + " ", 0), 0u) << table.front();
    EXPECT_EQ(table.back().rfind(std::string("Time: ") + row.lastClock + " ", 0), 0u) << table.back();
  }
  for (const char *clock : row.absent)
    EXPECT_FALSE(hasLineFor(table, clock)) << row.what << ": " << clock;
}

INSTANTIATE_TEST_SUITE_P(ReportDays, SunReportDaylight,
                         testing::Values(
                             // A minute exactly at sunrise or sunset gets no line: 6:43 .. 18:37.
                             DaylightRow{"on the minute",
                                         timeValue(6, 42, 0),
                                         timeValue(18, 38, 0),
                                         SunVisibility::RisesAndSets,
                                         715,
                                         nullptr,
                                         "6:43",
                                         "18:37",
                                         {"6:42", "18:38"}},
                             // Sunrise 20:00:30, sunset 8:00:30: 0:00 .. 8:00 (481) and 20:01 .. 23:59 (239).
                             DaylightRow{"across midnight",
                                         timeValue(20, 0, 30),
                                         timeValue(8, 0, 30),
                                         SunVisibility::RisesAndSets,
                                         720,
                                         nullptr,
                                         "0:00",
                                         "23:59",
                                         {"8:01", "12:00", "20:00"}},
                             DaylightRow{"polar day",
                                         std::nullopt,
                                         std::nullopt,
                                         SunVisibility::PolarDay,
                                         1441,
                                         "No sunrise or sunset on this day: polar day, the sun stays above the horizon",
                                         "0:00",
                                         "23:59",
                                         {}},
                             DaylightRow{"polar night",
                                         std::nullopt,
                                         std::nullopt,
                                         SunVisibility::PolarNight,
                                         1,
                                         "The sun does not rise on this day.",
                                         nullptr,
                                         nullptr,
                                         {}},
                             // No sunrise: 0:00 .. 18:38 (1119); no sunset: 6:42 .. 23:59 (1038).
                             DaylightRow{"no sunrise",
                                         std::nullopt,
                                         timeValue(18, 38, 56, 900),
                                         SunVisibility::PolarDay,
                                         1120,
                                         "No sunrise on this day: the table starts at 0:00",
                                         "0:00",
                                         "18:38",
                                         {"18:39"}},
                             DaylightRow{"no sunset",
                                         timeValue(6, 41, 49, 400),
                                         std::nullopt,
                                         SunVisibility::PolarDay,
                                         1039,
                                         "No sunset on this day: the table ends at 23:59",
                                         "6:42",
                                         "23:59",
                                         {"6:41"}}),
                         sun_test::rowName<DaylightRow>);

TEST(SunReport, SatSunIsReducedOnHundredths) {
  struct Row {
    long double sun, sat, expected;
  } rows[] = {
      {180.34L, 180.34L, 0},    {100.0L, 181.35L, 278.65L},
      {10.0L, 350.0L, 20.0L},   {0.004L, 359.996L, 0}, // 0.00 - 360.00
      {359.99L, 0.0L, 359.99L},
  };
  for (const Row &r : rows)
    EXPECT_EQ(sunSatelliteDifference(r.sun, r.sat), r.expected)
        << static_cast<double>(r.sun) << " - " << static_cast<double>(r.sat);
}

TEST(TextEncoding, WritesWindows1251) {
  struct Row {
    const char *utf8;
    const char *bytes;
  } rows[] = {
      {"Sun table ", "Sun table "},
      {"Велмора ТВ", "\xC2\xE5\xEB\xEC\xEE\xF0\xE0 \xD2\xC2"},
      {"АЯаяЁё", "\xC0\xDF\xE0\xFF\xA8\xB8"},
      {"№ € Ђ џ «»", "\xB9 \x88 \x80 \x9F \xAB\xBB"},
      {"漢 😀", "? ?"}, // outside the code page
      {"a\xFF"
       "b\xD0",
       "a?b?"},                          // stray and cut-off bytes
      {"\xC0\xAF\xED\xA0\x80", "?????"}, // overlong form, surrogate
  };
  for (const Row &r : rows)
    EXPECT_EQ(toWindows1251(r.utf8), r.bytes) << r.utf8;
}

class ReportFile : public testing::Test {
protected:
  korvane::test::TempFolder dir;
  const std::vector<std::string> lines = {"Велмора ТВ", " ", "Sun table "};
  const std::string bytes = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0 \xD2\xC2\r\n \r\nSun table \r\n";

  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    for (const auto &e : fs::directory_iterator(dir.path()))
      out.push_back(e.path().filename());
    return out;
  }
};

TEST_F(ReportFile, WritesWindows1251WithCrLfAndReplacesAnOldFile) {
  const fs::path target = dir.path() / "korvane.txt";
  korvane::test::writeFile(target, "an older and much longer report\r\n\r\n\r\n");
  ASSERT_TRUE(saveReportFile(target.string(), lines));
  EXPECT_EQ(korvane::test::readFile(target), bytes);
  ASSERT_TRUE(saveReportFile(target.string(), {"second"}));
  EXPECT_EQ(korvane::test::readFile(target), "second\r\n");
  EXPECT_EQ(entries(), std::vector<fs::path>{"korvane.txt"}); // no temporary left
}

TEST_F(ReportFile, ThroughALinkReplacesTheLinkedFile) {
  const fs::path real = dir.path() / "real.txt";
  const fs::path link = dir.path() / "link.txt";
  korvane::test::writeFile(real, "old");
  fs::create_symlink(real, link);
  ASSERT_TRUE(saveReportFile(link.string(), lines));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(korvane::test::readFile(real), bytes);
}

// The write itself fails while an old report is there (the file-size limit
// stops it, as a full disk would): the old bytes stay and no temporary file is
// left. The limit is set in a child process so that it stays there.
TEST_F(ReportFile, FailedWriteKeepsTheOldFile) {
  const fs::path target = dir.path() / "korvane.txt";
  const std::string old = "the old report\r\n";
  korvane::test::writeFile(target, old);
  const std::vector<std::string> report(100, "Time: 12:41 Sun: 180.34 o   Sat-Sun= 0.34 o");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
    const rlimit limit{64, 64};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      _exit(3);
    const korvane::Status saved = saveReportFile(target.string(), report);
    _exit(saved ? 1 : saved.error.find(target.string()) == std::string::npos ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error reported, 2: the error does not name the file, 3: no limit";
  EXPECT_EQ(korvane::test::readFile(target), old);
  EXPECT_EQ(entries(), std::vector<fs::path>{"korvane.txt"});
}

TEST_F(ReportFile, FailureNamesTheFileAndLeavesWhatWasThere) {
  // The target is a folder holding a file: both stay as they were.
  const fs::path folder = dir.path() / "korvane.txt";
  fs::create_directory(folder);
  korvane::test::writeFile(folder / "inside.txt", "kept");
  korvane::Status saved = saveReportFile(folder.string(), lines);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error.find(folder.string()), std::string::npos) << saved.error;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(korvane::test::readFile(folder / "inside.txt"), "kept");

  // The target's folder is missing.
  const fs::path missing = dir.path() / "no such folder" / "korvane.txt";
  saved = saveReportFile(missing.string(), lines);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error.find(missing.string()), std::string::npos) << saved.error;
  EXPECT_EQ(entries(), std::vector<fs::path>{"korvane.txt"}); // nothing else was made
}
