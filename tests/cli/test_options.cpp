// The option parser: what each good command line sets, and the one error
// line for each kind of bad one.

#include "cli/options.h"

#include <gtest/gtest.h>

#include <random>

using namespace korvane;
using namespace korvane::cli;

namespace {

// Parses a command line that the test expects to succeed and returns the command it set, so each
// test can read fields directly without unwrapping the result.
ParsedCommand parsed(const std::vector<std::string> &args) {
  const ParseResult r = parseOptions(args);
  // EXPECT rather than ASSERT: a failed parse is recorded with the parser's error text, but the
  // test goes on, so one bad line does not hide the checks after it.
  EXPECT_TRUE(r) << r.error;
  // On failure a default-constructed ParsedCommand is returned only so the caller has something to
  // read; the recorded failure already marks the test.
  return r ? *r.command : ParsedCommand{};
}

} // namespace

TEST(CliOptions, DefaultsAreTheProgramsDefaults) {
  // "angles" needs nothing beyond its name, so every site field read here comes from the parser's
  // defaults: 56 degrees 46 minutes north, 37 degrees 8 minutes east.
  const ParsedCommand c = parsed({"angles"});
  EXPECT_EQ(c.command, Command::Angles);
  EXPECT_EQ(c.site.latitudeDegrees, 56);
  EXPECT_EQ(c.site.latitudeMinutes, 46);
  EXPECT_FALSE(c.site.south);
  EXPECT_EQ(c.site.longitudeDegrees, 37);
  EXPECT_EQ(c.site.longitudeMinutes, 8);
  EXPECT_FALSE(c.site.west);
  // Date, time and zone are optionals and stay empty when not given; none of them receives a
  // default.
  EXPECT_FALSE(c.date || c.time || c.zone);

  // 'tune' refuses to parse without --dry-run or --device (see the bad-line table), so --dry-run
  // is the least it needs to expose its defaults.
  const TuneRequest t = parsed({"tune", "--dry-run"}).tune;
  // Frequencies are held in kHz: 11044000 kHz is 11044 MHz, inside the Ku-Band range of the
  // default LNB type.
  EXPECT_EQ(t.frequencyKhz, 11044000);
  // Symbol rates are held in symbols per second; --symbol-rate would give this one as 44948,
  // multiplied by 1000 as at the 27500 case below.
  EXPECT_EQ(t.symbolRateSps, 44948000);
  EXPECT_FALSE(t.horizontal);
  EXPECT_EQ(t.lnbType, "Ku-Band");
  EXPECT_TRUE(t.lnbPower);
  EXPECT_EQ(t.diseqc, DiSEqCMode::None);
  // 'meter', 'dish' and 'multifeed' each have a required option, so these calls pass only the
  // minimum each needs, and the checks read the defaults those options leave untouched.
  EXPECT_EQ(parsed({"meter", "--device", "Test"}).seconds, 10);
  const ParsedCommand dish = parsed({"dish", "--sat", "20"});
  EXPECT_EQ(dish.widthMm, 600);
  EXPECT_EQ(dish.heightMm, 650);
  EXPECT_EQ(parsed({"multifeed", "--center", "1", "--feed", "2"}).focusMm, 560);
}

TEST(CliOptions, SiteAndMoment) {
  // Mixes both option forms, a separate value and "--lon=value", and a lower-case hemisphere
  // letter. The hour of --time may have one digit, but seconds are required, because "12:43" is
  // rejected in the table.
  const ParsedCommand c =
      parsed({"sun", "--lat", "33:52S", "--lon=151:12e", "--date", "2009-12-21", "--time", "4:40:46", "--zone", "10"});
  EXPECT_EQ(c.site.latitudeDegrees, 33);
  EXPECT_EQ(c.site.latitudeMinutes, 52);
  EXPECT_TRUE(c.site.south);
  EXPECT_EQ(c.site.longitudeDegrees, 151);
  EXPECT_EQ(c.site.longitudeMinutes, 12);
  EXPECT_FALSE(c.site.west);
  // The parentheses around the braced value keep its commas from splitting the macro's arguments.
  EXPECT_EQ(c.date, (DateOption{2009, 12, 21}));
  EXPECT_EQ(c.time, (TimeOption{4, 40, 46}));
  EXPECT_EQ(c.zone, 10);

  // Degrees alone, with a fraction, and the west hemisphere.
  const ParsedCommand w = parsed({"angles", "--lat", "80N", "--lon", "0.5W", "--zone", "-2.5"});
  // "80N" has no minutes part, so the minutes come out as 0.
  EXPECT_EQ(w.site.latitudeDegrees, 80);
  EXPECT_EQ(w.site.latitudeMinutes, 0);
  // A fraction written with a hemisphere letter stays in the degrees field as 0.5. The letterless
  // signed decimals in the next test are split into degrees and minutes instead.
  EXPECT_EQ(w.site.longitudeDegrees, 0.5);
  EXPECT_TRUE(w.site.west);
  // Zones are hours east of UTC and may be negative and fractional.
  EXPECT_EQ(w.zone, -2.5);

  // The zones clocks keep, to their ends and in quarter hours.
  EXPECT_EQ(parsed({"sun", "--zone", "-12"}).zone, -12);
  // -12 and 14 are accepted as the ends, while -12.5, 14.2, 15 and 25 are rejected in the bad-line
  // table.
  EXPECT_EQ(parsed({"sun", "--zone", "14"}).zone, 14);
  EXPECT_EQ(parsed({"sun", "--zone", "5.5"}).zone, 5.5);
  EXPECT_EQ(parsed({"sun", "--zone", "5.75"}).zone, 5.75);
  // --tz keeps the zone name as a string, even with several slash-separated parts. The table
  // rejects names with "..", a leading slash, an empty part or a trailing space.
  EXPECT_EQ(parsed({"sun", "--tz", "America/Argentina/Buenos_Aires"}).tz, "America/Argentina/Buenos_Aires");
  // The plus sign in the name is kept as written, and the "=" form works for --tz too.
  EXPECT_EQ(parsed({"sun", "--tz=Etc/GMT+5"}).tz, "Etc/GMT+5");
}

// Signed decimal degrees, as maps give them, become degrees and minutes
// (0.8688 deg = 52.128', 0.2093 deg = 12.558'); a minus sign before degrees
// with a letter turns to the other hemisphere, as in the window.
TEST(CliOptions, SignedDecimalDegreesAndNegativeDegrees) {
  const ParsedCommand c = parsed({"sun", "--lat", "-33.8688", "--lon", "151.2093"});
  EXPECT_EQ(c.site.latitudeDegrees, 33);
  // EXPECT_EQ compares doubles exactly, so the conversion to minutes must produce the very double
  // that the literal 52.128 denotes, not merely a close one.
  EXPECT_EQ(c.site.latitudeMinutes, 52.128);
  EXPECT_TRUE(c.site.south);
  EXPECT_EQ(c.site.longitudeDegrees, 151);
  EXPECT_EQ(c.site.longitudeMinutes, 12.558);
  EXPECT_FALSE(c.site.west);
  // A positive latitude without a letter is north. A longitude of -0.1276 has zero whole degrees,
  // so the west flag carries the sign alone, and the minutes are 0.1276 × 60 = 7.656.
  const ParsedCommand w = parsed({"sun", "--lat=52.52", "--lon=-0.1276"});
  EXPECT_FALSE(w.site.south);
  EXPECT_EQ(w.site.longitudeDegrees, 0);
  EXPECT_EQ(w.site.longitudeMinutes, 7.656);
  EXPECT_TRUE(w.site.west);
  // With both a minus and a letter, the minus flips the letter: "-52:30N" lands south and
  // "-13:24W" lands east.
  const ParsedCommand n = parsed({"sun", "--lat", "-52:30N", "--lon", "-13:24W"});
  EXPECT_EQ(n.site.latitudeDegrees, 52);
  EXPECT_EQ(n.site.latitudeMinutes, 30);
  EXPECT_TRUE(n.site.south);
  EXPECT_EQ(n.site.longitudeDegrees, 13);
  EXPECT_FALSE(n.site.west);
}

TEST(CliOptions, TuningTakesTheLnbTypesRangeAndOscillators) {
  // --freq is given in MHz and stored in kHz, so 3800 becomes 3800000, inside the C-Band range of
  // 3000 to 4200 MHz; --pol "H" sets horizontal.
  const TuneRequest c = parsed({"tune", "--dry-run", "--freq", "3800", "--lnb", "C-Band", "--pol", "H"}).tune;
  EXPECT_EQ(c.lnbType, "C-Band");
  // The band and the first oscillator come from the LNB type, since no option here gives them.
  EXPECT_EQ(c.band, (SpinRange{3000, 4200}));
  EXPECT_EQ(c.lof1Khz, 5150000);
  EXPECT_EQ(c.frequencyKhz, 3800000);
  EXPECT_TRUE(c.horizontal);

  // "Other": the typed oscillators, and the range 950 to 2150 MHz above
  // them: (5150000 + 950000) div 1000 up to (5150000 + 2150000) div 1000.
  const TuneRequest o =
      parsed({"tune", "--dry-run", "--lnb", "other", "--lof1", "5150000", "--lof2", "0", "--switch", "0"}).tune;
  // "other" typed in lower case comes back as "Other", so the type is matched without regard to
  // case and stored in one spelling.
  EXPECT_EQ(o.lnbType, "Other");
  EXPECT_EQ(o.lof1Khz, 5150000);
  EXPECT_EQ(o.lof2Khz, 0);
  // Zero is accepted for both the second oscillator and the switch frequency.
  EXPECT_EQ(o.lnbSwitchKhz, 0);
  // The first oscillator matches C-Band's above, but the band differs: for "Other" it follows from
  // --lof1 rather than from the type.
  EXPECT_EQ(o.band, (SpinRange{6100, 7300}));

  // Uses --device instead of --dry-run. --power off clears LNB power, --symbol-rate 27500 becomes
  // 27500000 symbols per second, and "Vertical" spelled out selects vertical polarisation.
  const ParsedCommand d = parsed({"tune", "--device", "Test", "--diseqc", "1.0", "--port", "3", "--power", "off",
                                  "--symbol-rate", "27500", "--pol", "Vertical"});
  EXPECT_EQ(d.device, "Test");
  EXPECT_FALSE(d.dryRun);
  // --port needs --diseqc 1.0 (see the table), which is why both are given.
  EXPECT_EQ(d.tune.diseqc, DiSEqCMode::Version10);
  EXPECT_EQ(d.tune.lnbPort, 3);
  EXPECT_FALSE(d.tune.lnbPower);
  EXPECT_EQ(d.tune.symbolRateSps, 27500000);
  EXPECT_FALSE(d.tune.horizontal);
}

// The wiring beyond DiSEqC 1.0: the uncommitted switch alone or behind the
// committed one, the burst, and single cable with its user band.
TEST(CliOptions, SwitchesAndSingleCable) {
  // --uncommitted alone switches the mode to DiSEqC 1.1 without any --diseqc option, and the burst
  // letter is matched regardless of case.
  const TuneRequest u = parsed({"tune", "--dry-run", "--uncommitted", "16", "--burst", "b"}).tune;
  EXPECT_EQ(u.diseqc, DiSEqCMode::Version11);
  EXPECT_EQ(u.uncommittedPort, 16);
  EXPECT_EQ(u.burst, ToneBurst::B);
  // A committed port and an uncommitted port together give the cascaded mode, with each port kept
  // in its own field.
  const TuneRequest c = parsed({"tune", "--dry-run", "--diseqc", "1.0", "--port", "2", "--uncommitted", "5"}).tune;
  EXPECT_EQ(c.diseqc, DiSEqCMode::Cascaded);
  EXPECT_EQ(c.lnbPort, 2);
  EXPECT_EQ(c.uncommittedPort, 5);

  // With EN 50494 (--unicable 1), position "B" is stored as 2, and without --pin the PIN stays
  // empty, as the nullopt in the expected value shows.
  const TuneRequest first =
      parsed({"tune", "--dry-run", "--unicable", "1", "--ub", "8", "--ub-freq", "2096", "--position", "B"}).tune;
  EXPECT_EQ(first.singleCable, (SingleCableSettings{SingleCable::EN50494, 8, 2096, 2, std::nullopt}));
  // 'scan' takes the same single-cable options. --pin 0 is stored as 0, distinct from the absent
  // PIN above, and the DiSEqC mode stays None because single cable takes no switch.
  const TuneRequest second = parsed({"scan", "--device", "Test", "--sat", "20", "--unicable", "2", "--ub", "32",
                                     "--ub-freq", "1210", "--position", "64", "--pin", "0"})
                                 .tune;
  EXPECT_EQ(second.singleCable, (SingleCableSettings{SingleCable::EN50607, 32, 1210, 64, 0}));
  EXPECT_EQ(second.diseqc, DiSEqCMode::None);
}

// Each motor action and what it sends; 'usals' keeps the angle for when the
// site is known.
TEST(CliOptions, MotorActions) {
  // Each row holds the arguments, the action expected and the number it carries, which is 0 for
  // actions given none.
  const struct {
    std::vector<std::string> args;
    MotorAction action;
    int number;
  } cases[] = {
      {{"motor", "halt", "--dry-run"}, MotorAction::Halt, 0},
      {{"motor", "goto", "0", "--dry-run"}, MotorAction::Goto, 0},
      {{"motor", "--device", "Test", "store", "255"}, MotorAction::Store, 255},
      {{"motor", "east", "--dry-run"}, MotorAction::DriveEast, 0},
      {{"motor", "west", "128", "--dry-run"}, MotorAction::DriveWest, 128},
      {{"motor", "limit", "east", "--dry-run"}, MotorAction::SetEastLimit, 0},
      {{"motor", "limit", "west", "--dry-run"}, MotorAction::SetWestLimit, 0},
      {{"motor", "limit", "on", "--dry-run"}, MotorAction::LimitsOn, 0},
      {{"motor", "limit", "off", "--dry-run"}, MotorAction::LimitsOff, 0},
      {{"motor", "recalculate", "--dry-run"}, MotorAction::Recalculate, 0},
  };
  // Every row must parse as a motor command with the expected action and number, and none of these
  // actions needs the site, unlike 'usals' below.
  for (const auto &c : cases) {
    const ParsedCommand p = parsed(c.args);
    EXPECT_EQ(p.command, Command::Motor);
    // The second argument is streamed to tag a failing row.
    EXPECT_EQ(p.motor.action, c.action) << c.args[1];
    EXPECT_EQ(p.motor.number, c.number) << c.args[1];
    EXPECT_FALSE(takesSite(p)) << c.args[1];
  }
  // 'usals' resolves --sat 19.2E to catalogue row 7 and keeps --limit as given; of the motor
  // actions here, it is the one that takes the site.
  const ParsedCommand usals = parsed({"motor", "usals", "--sat", "19.2E", "--limit", "60.5", "--dry-run"});
  EXPECT_EQ(usals.motor.action, MotorAction::GotoAngle);
  EXPECT_EQ(usals.motor.limitDeg, 60.5);
  EXPECT_EQ(*usals.sat, 7);
  EXPECT_TRUE(takesSite(usals));
  // Without --limit the limit is kDefaultMotorLimitDeg, and --limit 91 is rejected in the bad-line
  // table.
  EXPECT_EQ(parsed({"motor", "usals", "--sat", "20", "--dry-run"}).motor.limitDeg, kDefaultMotorLimitDeg);
}

TEST(CliOptions, RowsSourcesAndSizes) {
  // --tone is a flag taking no value, and --seconds replaces the default of 10.
  const ParsedCommand m = parsed({"meter", "--device", "Test", "--seconds", "3", "--tone"});
  EXPECT_EQ(m.seconds, 3);
  EXPECT_TRUE(m.tone);
  // --page keeps the file name and leaves url empty; giving --url and --page together is rejected
  // in the table.
  const ParsedCommand i = parsed({"import", "--sat", "41", "--page", "page.html"});
  EXPECT_EQ(i.sat, 41);
  EXPECT_EQ(i.pageFile, "page.html");
  EXPECT_FALSE(i.url);
  EXPECT_EQ(parsed({"import", "--sat", "0", "--url", "http://127.0.0.1/x"}).url, "http://127.0.0.1/x");
  // Rows 0 and 179 are the catalogue's ends, since 180 is rejected with "rows are 0 to 179";
  // --focus replaces the default of 560 mm.
  const ParsedCommand f = parsed({"multifeed", "--center", "0", "--feed", "179", "--focus", "600"});
  EXPECT_EQ(f.centre, 0);
  EXPECT_EQ(f.feed, 179);
  EXPECT_EQ(f.focusMm, 600);
  // Sizes are read as the fields take them; the dish command judges them.
  const ParsedCommand d = parsed({"dish", "--sat", "20", "--width", "650.5", "--height", "-1"});
  EXPECT_EQ(d.widthMm, 650.5);
  EXPECT_EQ(d.heightMm, -1);
}

TEST(CliOptions, TransponderListsAndGpsd) {
  // --scan-tables takes the system's folder when no folder follows.
  for (const auto &args : {std::vector<std::string>{"import", "--scan-tables", "--sat", "7"},
                           std::vector<std::string>{"import", "--sat", "7", "--scan-tables"}}) {
    const ParsedCommand c = parsed(args);
    EXPECT_EQ(c.listFormat, TransponderListFormat::ScanTable);
    // With no folder given, the parser fills in a fixed system path and sets listFolder.
    EXPECT_EQ(c.listFile, "/usr/share/dvb/dvb-s/");
    EXPECT_TRUE(c.listFolder);
  }
  // A following word that is not an option is taken as the folder.
  const ParsedCommand folder = parsed({"import", "--sat", "7", "--scan-tables", "tables"});
  EXPECT_EQ(folder.listFile, "tables");
  // --scan-table in the singular names one table, so listFolder stays false while the format is
  // the same.
  const ParsedCommand one = parsed({"import", "--sat", "7", "--scan-table", "Astra-1KR-19.2E"});
  EXPECT_EQ(one.listFormat, TransponderListFormat::ScanTable);
  EXPECT_FALSE(one.listFolder);
  // Each list option sets its own format, while 'export' picks its format through --format.
  EXPECT_EQ(parsed({"import", "--sat", "7", "--satellites-xml=s.xml"}).listFormat,
            TransponderListFormat::SatellitesXml);
  EXPECT_EQ(parsed({"import", "--sat", "7", "--vdr-channels", "c.conf"}).listFormat,
            TransponderListFormat::VdrChannels);
  EXPECT_EQ(parsed({"export", "--sat", "7", "--format", "vdr"}).exportFormat, TransponderListFormat::VdrChannels);

  const ParsedCommand local = parsed({"site", "--gpsd"});
  EXPECT_EQ(local.gpsdHost, "127.0.0.1");
  EXPECT_EQ(local.gpsdPort, 2947);
  EXPECT_EQ(local.seconds, 10);
  // HOST:PORT is split at the colon into host and port, and --seconds replaces the default.
  const ParsedCommand remote = parsed({"site", "--gpsd", "gps.local:3000", "--seconds", "30"});
  EXPECT_EQ(remote.gpsdHost, "gps.local");
  EXPECT_EQ(remote.gpsdPort, 3000);
  EXPECT_EQ(remote.seconds, 30);
  // A host in square brackets is stored without them, and the port after the closing bracket is
  // still read.
  EXPECT_EQ(parsed({"site", "--gpsd", "[::1]:2948"}).gpsdHost, "::1");
}

// --sat, --center and --feed take a row, an orbital position or a name; the
// rows are those of the shipped catalogue (5 "Hot Bird 6,8,9" 13.0 E, 7
// "Astra 1F,1G,1H,1KR,1L" 19.2 E, 97 to 99 at 7.0 W).
TEST(CliOptions, SatellitesByRowPositionOrName) {
  // The same lookup serves each of these commands: a position with a hemisphere and a lower-case
  // name prefix each resolve to one row.
  for (const char *command : {"dish", "report", "transit", "angles"}) {
    EXPECT_EQ(parsed({command, "--sat", "19.2E"}).sat, 7) << command;
    EXPECT_EQ(parsed({command, "--sat", "hot bird"}).sat, 5) << command;
  }
  // --center and --feed use the same lookup, and "13E" matches the row at 13.0 E without the
  // decimal place. A lone match leaves no notes.
  const ParsedCommand f = parsed({"multifeed", "--center", "13E", "--feed=astra 1f"});
  EXPECT_EQ(f.centre, 5);
  EXPECT_EQ(f.feed, 7);
  EXPECT_TRUE(f.notes.empty());
  // Without --sat the optional stays empty.
  EXPECT_FALSE(parsed({"angles"}).sat);

  // The first row at a shared position, the others named.
  const ParsedCommand shared = parsed({"dish", "--sat", "7W"});
  EXPECT_EQ(shared.sat, 97);
  EXPECT_EQ(shared.notes, std::vector<std::string>{"--sat '7W' is row 97 \"Nilesat 101, 102\", the first of 3 at "
                                                   "7.0W; the others: row 98 \"Atlantic Bird 4\", row 99 "
                                                   "\"Atlantic Bird 4A\""});

  // Not found alone: the error line, then the rows it could mean.
  const ParseResult ambiguous = parseOptions({"dish", "--sat", "astra 1"});
  ASSERT_FALSE(ambiguous);
  EXPECT_EQ(ambiguous.error,
            "--sat 'astra 1' starts 3 satellite names; give more of the name, the position or the row:");
  EXPECT_EQ(ambiguous.candidates,
            (std::vector<std::string>{"  row 7 \"Astra 1F,1G,1H,1KR,1L\" 19.2E", "  row 10 \"Astra 1E\" 23.5E",
                                      "  row 17 \"Astra 1D,5A\" 31.5E"}));
  // A position with no row fails, and the candidates hold the nearest row, here 19.2E for 20E.
  const ParseResult nowhere = parseOptions({"multifeed", "--center", "0", "--feed", "20E"});
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error, "--feed: no satellite at '20E' in the catalogue; the nearest:");
  EXPECT_EQ(nowhere.candidates, std::vector<std::string>{"  row 7 \"Astra 1F,1G,1H,1KR,1L\" 19.2E"});
  // When no name starts with the text, names that contain it are offered instead.
  const ParseResult inside = parseOptions({"dish", "--sat", "sesat"});
  EXPECT_EQ(inside.error, "--sat: no satellite name starts with 'sesat'; names that hold it:");
  EXPECT_EQ(inside.candidates, std::vector<std::string>{"  row 20 \"Eutelsat W4,Sesat\" 36.0E"});
  // A long list ends with how many more there are.
  const ParseResult many = parseOptions({"dish", "--sat", "a"});
  ASSERT_EQ(many.candidates.size(), 21u);
  EXPECT_EQ(many.candidates.back().substr(0, 6), "  and ");
}

TEST(CliOptions, TransitAndObstacle) {
  // --from is a date like --date, and without it the optional stays empty.
  const ParsedCommand t = parsed({"transit", "--sat", "20", "--from", "2026-01-01", "--zone", "3"});
  EXPECT_EQ(t.command, Command::Transit);
  EXPECT_EQ(t.sat, 20);
  EXPECT_EQ(t.from, (DateOption{2026, 1, 1}));
  EXPECT_FALSE(parsed({"transit", "--sat", "20"}).from);
  const ParsedCommand o =
      parsed({"obstacle", "--sat", "20", "--distance", "21.1", "--height", "10", "--bearing", "-5"});
  EXPECT_EQ(o.command, Command::Obstacle);
  // 21.1L is a long double literal, so the expected value keeps that precision in the comparison.
  EXPECT_EQ(o.obstacleDistanceM, 21.1L);
  EXPECT_EQ(o.obstacleHeightM, 10);
  // A negative bearing is accepted and 400 is rejected in the table; leaving --bearing out leaves
  // it empty.
  EXPECT_EQ(o.obstacleBearing, -5);
  EXPECT_FALSE(parsed({"obstacle", "--sat", "20", "--distance", "1", "--height", "1"}).obstacleBearing);
  // --height stays the dish's size in mm for 'dish'.
  const ParsedCommand d = parsed({"dish", "--sat", "20", "--height", "700"});
  EXPECT_EQ(d.heightMm, 700);
  EXPECT_EQ(d.obstacleHeightM, 0);
}

TEST(CliOptions, Report) {
  // --output is given in the "=" form, and --zone applies to 'report' too.
  const ParsedCommand r = parsed({"report", "--sat", "20", "--width", "800", "--height", "900", "--transponders",
                                  "x.ini", "--output=r.txt", "--zone", "3"});
  EXPECT_EQ(r.command, Command::Report);
  EXPECT_EQ(r.sat, 20);
  EXPECT_EQ(r.widthMm, 800);
  EXPECT_EQ(r.heightMm, 900);
  EXPECT_EQ(r.obstacleHeightM, 0);
  EXPECT_EQ(r.transponderFile, "x.ini");
  EXPECT_EQ(r.outputFile, "r.txt");
  EXPECT_EQ(r.zone, 3);
  // Both files are optional and stay empty when not given.
  const ParsedCommand plain = parsed({"report", "--sat", "0"});
  EXPECT_FALSE(plain.transponderFile);
  EXPECT_FALSE(plain.outputFile);
}

TEST(CliOptions, HelpWherever) {
  // Help is returned wherever it appears, as the command itself or as --help or -h after another.
  // The last line lacks --dry-run and --device, which alone is an error for 'tune', yet it still
  // yields Help.
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"help"}, {"--help"}, {"-h"}, {"angles", "--help"}, {"tune", "--freq", "1", "-h"}})
    EXPECT_EQ(parsed(args).command, Command::Help) << args[0];
}

// One command line that must fail, paired with the error it must produce.
struct BadLine {
  std::vector<std::string> args;
  std::string error; // the whole error text, or its start when it ends in '*'
};

// gtest uses a PrintTo overload for the parameter's type when it shows a parameter in test names'
// output and failures; this one prints the arguments separated by spaces instead of a byte dump.
void PrintTo(const BadLine &line, std::ostream *os) {
  for (const std::string &a : line.args)
    *os << a << ' ';
}

// An empty fixture, needed because TEST_P reads its row through GetParam of a class derived from
// TestWithParam.
class CliBadOptions : public ::testing::TestWithParam<BadLine> {};

TEST_P(CliBadOptions, GiveOneLineSayingWhat) {
  // Every row must fail to parse, and ASSERT stops the row there, so no error text is read from a
  // success.
  const ParseResult r = parseOptions(GetParam().args);
  ASSERT_FALSE(r);
  std::string expected = GetParam().error;
  // A trailing '*' is stripped, and only the start of the error is compared, so rows whose
  // messages end in varying detail can still be listed; the emptiness check keeps back() off an
  // empty string.
  if (!expected.empty() && expected.back() == '*') {
    expected.pop_back();
    EXPECT_EQ(r.error.substr(0, expected.size()), expected) << r.error;
  } else {
    EXPECT_EQ(r.error, expected);
  }
  // The error text must hold no newline, so the caller can print it as one line.
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// The rows cover a missing or unknown command, stray arguments, options foreign to a command,
// repeated options, values just past their ranges (91N, 181E, --ub 9 under EN 50494 against 33
// under EN 50607, --pin 256), excluding pairs, and required options left out.
INSTANTIATE_TEST_SUITE_P(
    Table, CliBadOptions,
    ::testing::Values(
        BadLine{{}, "no command given; 'korvane help' lists the commands"},
        BadLine{{"frobnicate"}, "unknown command 'frobnicate'; 'korvane help' lists the commands"},
        BadLine{{"sun", "extra"}, "unexpected argument 'extra'*"},
        BadLine{{"sun", "--bogus"}, "unknown option '--bogus'*"},
        BadLine{{"angles", "--freq", "11000"}, "--freq does not apply to 'angles'"},
        BadLine{{"transponders", "--sat", "1", "--lat", "1N"}, "--lat does not apply to 'transponders'"},
        BadLine{{"angles", "--lat"}, "--lat needs a value"},
        BadLine{{"sun", "--lat", "1N", "--lat=2N"}, "--lat is given twice"},
        BadLine{{"tune", "--dry-run=yes"}, "--dry-run takes no value"},
        BadLine{{"angles", "--lat", "56:46X"}, "--lat wants*"}, BadLine{{"angles", "--lat", "91N"}, "--lat wants*"},
        BadLine{{"angles", "--lat", "56:60N"}, "--lat wants*"}, BadLine{{"angles", "--lat", "56:46"}, "--lat wants*"},
        BadLine{{"angles", "--lon", "181E"}, "--lon wants*"}, BadLine{{"angles", "--lon", "37:08N"}, "--lon wants*"},
        BadLine{{"sun", "--date", "2009-02-29"}, "--date wants*"},
        BadLine{{"sun", "--date", "17.03.2009"}, "--date wants*"},
        BadLine{{"sun", "--time", "24:00:00"}, "--time wants*"}, BadLine{{"sun", "--time", "12:43"}, "--time wants*"},
        BadLine{{"angles", "--lat", "-91"}, "--lat wants*"}, BadLine{{"angles", "--lon", "180.5"}, "--lon wants*"},
        BadLine{{"angles", "--lat", "-33.8688S5"}, "--lat wants*"}, BadLine{{"sun", "--zone", "abc"}, "--zone wants*"},
        BadLine{{"sun", "--zone", "25"}, "--zone wants*"},
        BadLine{{"sun", "--zone", "15"},
                "--zone wants hours east of UTC from -12 to 14 (quarter hours: 5.5, 5.75, -3.5), not '15'"},
        BadLine{{"angles", "--zone", "-12.5"}, "--zone wants*"}, BadLine{{"sun", "--zone=14.2"}, "--zone wants*"},
        BadLine{{"sun", "--zone", "3", "--tz", "Europe/Berlin"}, "--zone and --tz exclude each other"},
        BadLine{{"sun", "--tz", "../../etc/passwd"}, "--tz wants a zone of the tz database*"},
        BadLine{{"sun", "--tz", "/usr/share/zoneinfo/UTC"}, "--tz wants*"},
        BadLine{{"sun", "--tz", "Europe//Berlin"}, "--tz wants*"},
        BadLine{{"sun", "--tz", "Europe/Berlin "}, "--tz wants*"},
        BadLine{{"tune"}, "'tune' needs --dry-run or --device NAME"},
        BadLine{{"tune", "--dry-run", "--device", "Test"}, "--dry-run and --device exclude each other"},
        BadLine{{"tune", "--dry-run", "--lnb", "Ka-Band"}, "--lnb wants*"},
        BadLine{{"tune", "--dry-run", "--lof1", "9750000"}, "--lof1 applies only with --lnb Other"},
        BadLine{{"tune", "--dry-run", "--lnb", "Other", "--lof2", "10.6"}, "--lof2 wants*"},
        BadLine{{"tune", "--dry-run", "--lnb", "C-Band", "--freq", "11044"},
                "--freq 11044 lies outside the C-Band LNB's band (3000-4200 MHz)"},
        BadLine{{"tune", "--dry-run", "--lnb", "Circular", "--freq", "11000"},
                "--freq 11000 lies outside the Circular LNB's band (11700-12750 MHz)"},
        BadLine{{"tune", "--dry-run", "--freq", "-5"}, "--freq wants*"},
        BadLine{{"tune", "--dry-run", "--freq", "3000000"}, "--freq wants*"},
        BadLine{{"tune", "--dry-run", "--symbol-rate", "100001"}, "--symbol-rate wants*"},
        BadLine{{"tune", "--dry-run", "--pol", "X"}, "--pol wants V or H, not 'X'"},
        BadLine{{"tune", "--dry-run", "--power", "yes"}, "--power wants*"},
        BadLine{{"tune", "--dry-run", "--diseqc", "1.1"}, "--diseqc wants*"},
        BadLine{{"tune", "--dry-run", "--port", "2"}, "--port needs --diseqc 1.0"},
        BadLine{{"tune", "--dry-run", "--diseqc", "1.0", "--port", "5"}, "--port wants*"},
        BadLine{{"tune", "--dry-run", "--uncommitted", "17"},
                "--uncommitted wants a DiSEqC 1.1 switch port from 1 to 16, not '17'"},
        BadLine{{"tune", "--dry-run", "--uncommitted", "0"}, "--uncommitted wants*"},
        BadLine{{"tune", "--dry-run", "--burst", "C"}, "--burst wants A or B, not 'C'"},
        BadLine{{"tune", "--dry-run", "--unicable", "3", "--ub", "1", "--ub-freq", "1210"},
                "--unicable wants 1 (EN 50494) or 2 (EN 50607), not '3'"},
        BadLine{{"tune", "--dry-run", "--unicable", "1"}, "--unicable needs --ub N (the user band) and --ub-freq MHZ*"},
        BadLine{{"tune", "--dry-run", "--unicable", "1", "--ub", "9", "--ub-freq", "1210"},
                "--ub wants a user band from 1 to 8, not '9'"},
        BadLine{{"tune", "--dry-run", "--unicable", "2", "--ub", "33", "--ub-freq", "1210"},
                "--ub wants a user band from 1 to 32, not '33'"},
        BadLine{{"tune", "--dry-run", "--unicable", "2", "--ub", "1", "--ub-freq", "2151"},
                "--ub-freq wants the user band's frequency in MHz from 950 to 2150, not '2151'"},
        BadLine{{"tune", "--dry-run", "--unicable", "1", "--ub", "1", "--ub-freq", "1210", "--position", "C"},
                "--position wants A or B (1 or 2) with --unicable 1, not 'C'"},
        BadLine{{"tune", "--dry-run", "--unicable", "2", "--ub", "1", "--ub-freq", "1210", "--position", "65"},
                "--position wants 1 to 64 with --unicable 2, not '65'"},
        BadLine{{"tune", "--dry-run", "--unicable", "2", "--ub", "1", "--ub-freq", "1210", "--pin", "256"},
                "--pin wants a PIN from 0 to 255, not '256'"},
        BadLine{{"tune", "--dry-run", "--unicable", "1", "--ub", "1", "--ub-freq", "1210", "--diseqc", "1.0"},
                "--unicable takes no switch*"},
        BadLine{{"tune", "--dry-run", "--unicable", "1", "--ub", "1", "--ub-freq", "1210", "--uncommitted", "2"},
                "--unicable takes no switch*"},
        BadLine{{"tune", "--dry-run", "--ub", "1"}, "--ub applies only with --unicable 1 or 2"},
        BadLine{{"motor", "--dry-run"}, "'motor' needs an action: *"},
        BadLine{{"motor", "halt"}, "'motor' needs --dry-run or --device NAME"},
        BadLine{{"motor", "spin", "--dry-run"}, "unknown motor action 'spin'*"},
        BadLine{{"motor", "goto", "--dry-run"}, "'motor goto' needs a position number"},
        BadLine{{"motor", "goto", "256", "--dry-run"}, "'motor goto' wants a stored position from 0 to 255, not '256'"},
        BadLine{{"motor", "store", "0", "--dry-run"}, "'motor store' wants a stored position from 1 to 255, not '0'"},
        BadLine{{"motor", "east", "129", "--dry-run"}, "'motor east' wants a number of steps from 1 to 128, not '129'"},
        BadLine{{"motor", "halt", "now", "--dry-run"}, "unexpected argument 'now' after 'motor halt'"},
        BadLine{{"motor", "limit", "up", "--dry-run"}, "'motor limit' wants east, west, on or off, not 'up'"},
        BadLine{{"motor", "usals", "--dry-run"}, "'motor usals' needs --sat SAT"},
        BadLine{{"motor", "usals", "--sat", "7", "--limit", "91", "--dry-run"}, "--limit wants*"},
        BadLine{{"motor", "goto", "1", "--sat", "7", "--dry-run"}, "--sat applies only to 'motor usals'"},
        BadLine{{"motor", "halt", "--freq", "11000", "--dry-run"}, "--freq does not apply to 'motor'"},
        BadLine{{"tune", "--device", "../Test"}, "--device wants*"}, BadLine{{"meter"}, "'meter' needs --device NAME"},
        BadLine{{"meter", "--device", "Test", "--seconds", "0"}, "--seconds wants*"},
        BadLine{{"scan", "--device", "Test"}, "'scan' needs --sat SAT"},
        BadLine{{"dish", "--sat", "180"}, "--sat 180 is not a catalogue row: rows are 0 to 179"},
        BadLine{{"dish", "--sat", "-1"},
                "--sat wants a catalogue row, an orbital position (19.2E) or a satellite name, not '-1'; 'korvane "
                "angles' lists every row"},
        BadLine{{"dish", "--sat", "20", "--width", "1e9"}, "--width wants*"},
        BadLine{{"dish", "--sat", "181E"}, "--sat '181E' is not an orbital position: up to 180 degrees E or W"},
        BadLine{{"dish", "--sat", "sputnik"},
                "--sat wants a catalogue row, an orbital position (19.2E) or a "
                "satellite name, not 'sputnik'; 'korvane angles' lists every row"},
        BadLine{{"import", "--sat", "1", "--url", "u", "--page", "p"}, "--url and --page exclude each other"},
        BadLine{{"import", "--sat", "1", "--scan-tables", "--vdr-channels", "c"},
                "--scan-tables and --vdr-channels exclude each other"},
        BadLine{{"import", "--sat", "1", "--satellites-xml", ""}, "--satellites-xml wants a file name"},
        BadLine{{"export", "--sat", "1"}, "'export' needs --format dvbv5|vdr|satellites-xml"},
        BadLine{{"export", "--sat", "1", "--format", "csv"}, "--format wants dvbv5, vdr or satellites-xml, not 'csv'"},
        BadLine{{"site"}, "'site' needs --gpsd [HOST:PORT]"},
        BadLine{{"site", "--gpsd", "127.0.0.1:70000"}, "--gpsd wants HOST or HOST:PORT*"},
        BadLine{{"site", "--gpsd", "--seconds", "0"}, "--seconds wants*"},
        BadLine{{"multifeed", "--center", "1"}, "'multifeed' needs --center SAT and --feed SAT"},
        BadLine{{"multifeed", "--center", "1", "--feed", "999"}, "--feed 999 is not a catalogue row*"},
        BadLine{{"transit"}, "'transit' needs --sat SAT"},
        BadLine{{"transit", "--sat", "20", "--from", "2026-13-01"}, "--from wants*"},
        BadLine{{"sun", "--from", "2026-01-01"}, "--from does not apply to 'sun'"},
        BadLine{{"sun", "--height", "3"}, "--height does not apply to 'sun'"},
        BadLine{{"obstacle", "--sat", "20", "--distance", "5"}, "'obstacle' needs --distance M and --height M"},
        BadLine{{"obstacle", "--sat", "20", "--distance", "0", "--height", "1"}, "--distance wants*"},
        BadLine{{"obstacle", "--sat", "20", "--distance", "5", "--height", "x"}, "--height wants metres*"},
        BadLine{{"obstacle", "--sat", "20", "--distance", "5", "--height", "1", "--bearing", "400"},
                "--bearing wants*"},
        BadLine{{"obstacle", "--distance", "5", "--height", "1"}, "'obstacle' needs --sat SAT"},
        BadLine{{"report"}, "'report' needs --sat SAT"},
        BadLine{{"report", "--sat", "20", "--output", ""}, "--output wants a file name"},
        BadLine{{"report", "--sat", "20", "--transponders="}, "--transponders wants a file name"},
        BadLine{{"dish", "--sat", "20", "--output", "r.txt"}, "--output does not apply to 'dish'"}));

// Arbitrary argument lists: the parser always answers, with a command or a
// single error line that shows no control character of the input.
TEST(CliOptions, ArbitraryArgumentsAlwaysGetAnAnswer) {
  // The words mix commands, options and values with bare separators and inputs that stress number
  // reading: a digit string beyond 64-bit range, an exponent beyond double range, "nan", and
  // control bytes that include a newline.
  const std::vector<std::string> words = {"angles",
                                          "tune",
                                          "meter",
                                          "--lat",
                                          "--lon",
                                          "--freq",
                                          "--sat",
                                          "--port",
                                          "--diseqc",
                                          "1.0",
                                          "56:46N",
                                          "--",
                                          "=",
                                          "-",
                                          "--dry-run",
                                          "--device",
                                          "99999999999999999999",
                                          "1e4000",
                                          "nan",
                                          "\x01\n",
                                          ":",
                                          "N",
                                          "--zone="};
  // The fixed seed makes the 3000 lists the same on every run, so a failure can be reproduced.
  std::mt19937 gen(20090317);
  for (int n = 0; n < 3000; ++n) {
    std::vector<std::string> args;
    // Lists hold 0 to 7 words, so the empty list is among them.
    const int count = static_cast<int>(gen() % 8);
    for (int i = 0; i < count; ++i) {
      std::string w = words[gen() % words.size()];
      // On average one word in four gets a random byte appended, which may be a control byte or a
      // byte above 0x7f.
      if (gen() % 4 == 0)
        w += static_cast<char>(gen() % 256);
      args.push_back(w);
    }
    const ParseResult r = parseOptions(args);
    // Successful parses are not examined; for them the test only needs the call to return.
    if (!r) {
      EXPECT_FALSE(r.error.empty());
      // Each error character must be printable, with no control character and no DEL. Where char
      // is signed, bytes from 0x80 up are negative and fail this check as well.
      for (char c : r.error)
        ASSERT_TRUE(c >= 0x20 && c != 0x7f) << r.error;
    }
  }
}
