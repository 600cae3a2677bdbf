// The built `korvane` run from a copy of the program folder: what each
// command prints and its exit status.

#include "bounded_wait.h"
#include "program_copy.h"
#include "window_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace korvane::test {
namespace {

struct Output {
  std::string out;
  std::string err;
  int status = -1;
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      result.push_back(line);
    return result;
  }
};

std::string quoted(const std::string &arg) {
  std::string q = "'";
  for (char c : arg)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The configuration folder korvane runs with: the copy's own.
std::filesystem::path configFolder(const ProgramCopy &copy) { return copy.path() / "config"; }

// Runs the copy's korvane with `args` from the copy's folder; `env` is put
// before the program ("NAME=value ").
Output korvane(const ProgramCopy &copy, const std::vector<std::string> &args, const std::string &env = "") {
  const auto errFile = copy.path() / "stderr.txt";
  std::string command = "cd " + quoted(copy.path().string()) + " && " + timeLimitPrefix() +
                        "env XDG_CONFIG_HOME=" + quoted(configFolder(copy).string()) + " " + env +
                        quoted((copy.path() / "korvane").string());
  for (const std::string &a : args)
    command += " " + quoted(a);
  command += " 2>" + quoted(errFile.string());
  Output run;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
    run.out.append(buf, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(errFile) + timeLimitNote(run.status);
  return run;
}

// CSV fields of one line, quotes removed.
std::vector<std::string> csvFields(const std::string &line) {
  std::vector<std::string> fields(1);
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
      fields.back() += line[++i];
    else if (c == '"')
      inQuotes = !inQuotes;
    else if (c == ',' && !inQuotes)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// The default site on 17 March 2009 at 12:43:30, zone +3.
const std::vector<std::string> kMoment = {"--date", "2009-03-17", "--time", "12:43:30", "--zone", "3"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// One transponder as the chart site lays it out over six lines.
std::string chartTransponder(const std::string &freqPol, const std::string &system, const std::string &rate) {
  return "<td align=\"center\"><font face=\"Verdana\" size=2><b>" + freqPol + "</b><br>tp 1</font></td>\r\n" +
         "<td>name</td>\r\n<td>beam</td>\r\n<td>Europe</td>\r\n<td>" + system + "</td>\r\n" +
         "<td colspan=2><font face=\"Verdana\" size=1>" + rate + "</font></td>\r\n";
}

// The window has been started once: its settings hold the default site.
class Korvane : public ::testing::Test {
protected:
  void SetUp() override { storeWindowSettings(configFolder(copy), firstStartSettings()); }
  ProgramCopy copy;
};

TEST_F(Korvane, AnglesListEveryRowAsTheCatalogueShowsIt) {
  const Output r = korvane(copy, with({"angles"}, kMoment));
  ASSERT_EQ(r.status, 0) << r.err;
  // 2009 lies before the magnetic model's years: one note says why two
  // columns are empty.
  EXPECT_EQ(r.err, "korvane: the date lies outside the magnetic model's years 2025-2029: the declination and "
                   "magnetic_azimuth columns are left empty\n"
                   "zone: UTC+03:00\n"); // the zone of the sun_at column, apart from the CSV
  const auto lines = r.lines();
  ASSERT_EQ(lines.size(), 181u);
  EXPECT_EQ(lines[0], "row,name,position,code,azimuth,elevation,rotation,sun_at,declination,magnetic_azimuth");

  const auto row20 = csvFields(lines[21]);
  ASSERT_EQ(row20.size(), 10u) << lines[21];
  EXPECT_EQ(row20[0], "20");
  EXPECT_EQ(row20[1], "Eutelsat W4,Sesat"); // quoted in the line: it holds a comma
  EXPECT_EQ(lines[21].substr(0, 23), "20,\"Eutelsat W4,Sesat\",");
  EXPECT_EQ(row20[2], "36.0E");
  EXPECT_EQ(row20[3], "0360");
  EXPECT_EQ(row20[4], "181.35");
  EXPECT_EQ(row20[5], "25.37");
  EXPECT_EQ(row20[6], "-0.74");
  // The sun passes that azimuth a few minutes after noon.
  EXPECT_EQ(row20[7].substr(0, 3), "12:");
  // 2009 lies before the magnetic model's years: no declination, no bearing.
  EXPECT_EQ(row20[8], "");
  EXPECT_EQ(row20[9], "");

  const auto row41 = csvFields(lines[42]);
  ASSERT_EQ(row41.size(), 10u);
  EXPECT_EQ(row41[0], "41");
  EXPECT_EQ(row41[2], "75.0E");
  EXPECT_EQ(row41[3], "0750");
  EXPECT_EQ(row41[4], "137.09");
  EXPECT_EQ(row41[5], "17.33");
  EXPECT_EQ(row41[6], "21.91");

  // Rows in display order, every one with its ten fields.
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto f = csvFields(lines[i]);
    ASSERT_EQ(f.size(), 10u) << lines[i];
    EXPECT_EQ(f[0], std::to_string(i - 1));
  }
  EXPECT_NE(r.out.find(",\"Hot Bird 6,8,9\",13.0E,0130,"), std::string::npos);
}

TEST_F(Korvane, SunForTheDefaultSite) {
  const Output r = korvane(copy, with({"sun"}, kMoment));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(),
            (std::vector<std::string>{"zone: UTC+03:00", "sunrise: 06:41:49.4", "sunset: 18:38:56.9", "noon: 12:39:47.2",
                                      "azimuth: 181.08", "azimuth_at_sunrise: 91.12", "azimuth_at_sunset: 269.22"}));
  EXPECT_EQ(r.err, "");
}

TEST_F(Korvane, SunForASouthernSite) {
  const Output r = korvane(copy, {"sun", "--lat", "33:52S", "--lon", "151:12E", "--date", "2009-12-21", "--time",
                                  "12:00:00", "--zone", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = r.lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "zone: UTC+10:00");
  EXPECT_EQ(lines[1], "sunrise: 04:40:46.9");
  EXPECT_EQ(lines[2], "sunset: 19:05:33.8");
}

// The sun's times without the line that names their zone.
std::string sunTimes(const Output &r) {
  const std::size_t first = r.out.find('\n');
  EXPECT_EQ(r.out.rfind("zone: ", 0), 0u) << r.out;
  return first == std::string::npos ? r.out : r.out.substr(first + 1);
}

// A zone named from the tz database, or the zone in force at the site
// whatever the computer's own, gives the numbers of the same zone typed,
// with its minutes and its summer time.
TEST_F(Korvane, ZonesByNameAndFromTheSiteEqualTheTypedZone) {
  const std::vector<std::string> delhi = {"sun",    "--lat",      "28:38N", "--lon",   "77:13E",
                                          "--date", "2006-06-21", "--time", "12:00:00"};
  const Output typed = korvane(copy, with(delhi, {"--zone", "5.5"}));
  ASSERT_EQ(typed.status, 0) << typed.err;
  // Published for New Delhi that day: sunrise 05:24, sunset 19:22 (Nehru
  // Planetarium, reported by PTI in The Hindu, 20 June 2006).
  EXPECT_EQ(typed.lines()[1].substr(0, 14), "sunrise: 05:23") << typed.out;
  EXPECT_EQ(typed.lines()[2].substr(0, 13), "sunset: 19:21") << typed.out;
  EXPECT_EQ(sunTimes(korvane(copy, with(delhi, {"--tz", "Asia/Kolkata"}))), sunTimes(typed));
  EXPECT_EQ(sunTimes(korvane(copy, delhi, "TZ=UTC ")), sunTimes(typed));

  const std::vector<std::string> nepal = {"sun",    "--lat",      "27:42N", "--lon",   "85:19E",
                                          "--date", "2019-06-21", "--time", "12:00:00"};
  EXPECT_EQ(sunTimes(korvane(copy, nepal, "TZ=America/New_York ")),
            sunTimes(korvane(copy, with(nepal, {"--zone", "5.75"}))));

  // Berlin keeps UTC+2 in July and UTC+1 in January.
  for (const auto &[date, zone] : {std::pair{"2009-07-15", "2"}, std::pair{"2009-01-15", "1"}}) {
    const std::vector<std::string> berlin = {"sun", "--lat", "52.52", "--lon", "13.405", "--date", date};
    const Output named = korvane(copy, with(berlin, {"--tz", "Europe/Berlin", "--time", "12:00:00"}));
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(sunTimes(named), sunTimes(korvane(copy, with(berlin, {"--zone", zone, "--time", "12:00:00"})))) << date;
    EXPECT_EQ(korvane(copy, with(berlin, {"--time", "12:00:00"}), "TZ=UTC ").out, named.out) << date;
  }

  const Output unknown = korvane(copy, {"sun", "--tz", "Mars/Olympus_Mons"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "korvane: --tz 'Mars/Olympus_Mons' is no zone of the tz database (such as Europe/Berlin or "
                         "Asia/Kolkata)\n");
  EXPECT_EQ(unknown.out, "");
}

// A site given as signed decimal degrees or with a minus sign before the
// degrees is the same site as in degrees, minutes and hemisphere.
TEST_F(Korvane, SignedDegreesGiveTheSameSite) {
  const auto sun = [&](std::vector<std::string> site) {
    const Output r =
        korvane(copy, with(with({"sun"}, site), {"--date", "2009-12-21", "--time", "12:00:00", "--zone", "10"}));
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  // 0.8688 deg = 52.128', 0.2093 deg = 12.558'.
  EXPECT_EQ(sun({"--lat", "-33.8688", "--lon", "151.2093"}), sun({"--lat", "33:52.128S", "--lon", "151:12.558E"}));
  EXPECT_EQ(sun({"--lat", "-33:52N", "--lon", "151:12E"}), sun({"--lat", "33:52S", "--lon", "151:12E"}));
}

// Tromso, 69.65 N 18.96 E, zone +1: the midnight sun lasts from about 20 May
// to 22 July and the polar night from about 27 November to 15 January (the
// dates the town's visitor guides and timeanddate.com give); 21 June and
// 21 December lie well inside them.
const std::vector<std::string> kTromso = {"--lat", "69:39N", "--lon", "18:58E", "--time", "12:00:00", "--zone", "1"};

TEST_F(Korvane, SunInPolarDayAndNightSaysWhich) {
  for (const auto &[date, word] : {std::pair{"2009-06-21", "polar day"}, {"2009-12-21", "polar night"}}) {
    const Output r = korvane(copy, with({"sun", "--date", date}, kTromso));
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 7u) << date;
    EXPECT_EQ(lines[0], "zone: UTC+01:00");
    lines.erase(lines.begin());
    EXPECT_EQ(lines[0], std::string("sunrise: ") + word);
    EXPECT_EQ(lines[1], std::string("sunset: ") + word);
    EXPECT_EQ(lines[2].substr(0, 6), "noon: "); // the sun still culminates
    EXPECT_EQ(lines[4], std::string("azimuth_at_sunrise: ") + word);
    EXPECT_EQ(lines[5], std::string("azimuth_at_sunset: ") + word);
  }
}

// The report's sun table on a day of midnight sun (every minute), of polar
// night (the notice alone) and of daylight across the clock's midnight.
TEST_F(Korvane, ReportSunTableInPolarDayPolarNightAndAcrossMidnight) {
  struct Case {
    const char *what;
    std::vector<std::string> args;
    const char *note;                // the line after "Sun table ", nullptr when a table line
    size_t lines;                    // table lines
    std::vector<std::string> clocks; // each run of minutes: its first and last
  } cases[] = {
      {"Tromso, 21 June",
       with({"--date", "2009-06-21"}, kTromso),
       "No sunrise or sunset on this day: polar day, the sun stays above the horizon",
       1440,
       {"0:00", "23:59"}},
      {"Tromso, 21 December", with({"--date", "2009-12-21"}, kTromso), "The sun does not rise on this day.", 0, {}},
      // Sydney, 33:52 S 151:12 E, on the clock of zone 0: the sunrise
      // 04:40:46.9 and sunset 19:05:33.8 of zone +10 (the NOAA method's
      // figures, as SunForASouthernSite has them) are 18:40:46.9 and
      // 09:05:33.8 on this clock. Minutes 0:00 to 9:05 (546), then 18:41 to
      // 23:59 (319): 865 lines.
      {"Sydney on UTC, 21 December",
       {"--lat", "33:52S", "--lon", "151:12E", "--date", "2009-12-21", "--time", "12:00:00", "--zone", "0"},
       nullptr,
       865,
       {"0:00", "9:05", "18:41", "23:59"}},
  };
  for (const Case &c : cases) {
    const Output r = korvane(copy, with({"report", "--sat", "20"}, c.args));
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    const auto lines = r.lines();
    auto at = std::find(lines.begin(), lines.end(), "Sun table ");
    ASSERT_NE(at, lines.end()) << c.what;
    ++at;
    if (c.note) {
      ASSERT_NE(at, lines.end()) << c.what;
      EXPECT_EQ(*at, c.note) << c.what;
      ++at;
    }
    std::vector<std::string> clocks; // the clock of each table line
    for (; at != lines.end() && at->rfind("Time: ", 0) == 0; ++at)
      clocks.push_back(at->substr(6, at->find(' ', 6) - 6));
    EXPECT_EQ(clocks.size(), c.lines) << c.what;
    // The runs of consecutive minutes, each as its first and last clock.
    const auto minuteOf = [](const std::string &clock) {
      return std::stoi(clock) * 60 + std::stoi(clock.substr(clock.find(':') + 1));
    };
    std::vector<std::string> ends;
    for (size_t i = 0; i < clocks.size(); ++i)
      if (i == 0 || minuteOf(clocks[i]) != minuteOf(clocks[i - 1]) + 1) {
        if (i > 0)
          ends.push_back(clocks[i - 1]);
        ends.push_back(clocks[i]);
      }
    if (!clocks.empty())
      ends.push_back(clocks.back());
    EXPECT_EQ(ends, c.clocks) << c.what;
    ASSERT_NE(at, lines.end()) << c.what;
    EXPECT_EQ(*at, " ") << c.what; // the sun behind the satellite follows
  }
}

TEST_F(Korvane, TuneDryRunShowsTheMessagesAndTheRecord) {
  // DiSEqC 1.0 port D, horizontal, 12000 MHz on the Ku-Band LNB: high band.
  const Output r =
      korvane(copy, {"tune", "--dry-run", "--diseqc", "1.0", "--port", "4", "--pol", "H", "--freq", "12000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(),
            (std::vector<std::string>{"E0 10 38 FF", "E1 10 38 FF", "E1 10 38 FF", "E1 10 38 FF", "Frequency=12000000",
                                      "Mode=2", "SymbolRate=44948000", "LOF=10600000", "Tone22k=-1", "Voltage=18",
                                      "FEC=0", "Modulation=0", "Bandwidth=0", "Aux=0"}));
}

// Single cable and the uncommitted switch on the command line; the bytes
// are those of 11362 H, user band 1 at 1210 MHz, worked in the core's tests.
TEST_F(Korvane, TuneDryRunWithSingleCableAndSwitches) {
  const Output cable = korvane(copy, {"tune", "--dry-run", "--freq", "11362", "--pol", "H", "--unicable", "1", "--ub",
                                      "1", "--ub-freq", "1210"});
  ASSERT_EQ(cable.status, 0) << cable.err;
  EXPECT_EQ(cable.lines(),
            (std::vector<std::string>{"E0 10 5A 09 64", "Frequency=1212000", "Mode=2", "SymbolRate=44948000", "LOF=0",
                                      "Tone22k=0", "Voltage=13", "FEC=0", "Modulation=0", "Bandwidth=0", "Aux=0"}));
  const Output cascade =
      korvane(copy, {"tune", "--dry-run", "--diseqc", "1.0", "--port", "2", "--uncommitted", "16", "--burst", "A"});
  ASSERT_EQ(cascade.status, 0) << cascade.err;
  const std::vector<std::string> lines = cascade.lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"E0 10 38 F4", "E0 10 39 FF", "E1 10 38 F4", "E1 10 39 FF", "00 (tone burst A)",
                                      "Frequency=11044000"}));
  // The transponder the user band cannot carry: one line, status 2.
  const Output far = korvane(copy, {"tune", "--dry-run", "--lnb", "Other", "--lof1", "5000000", "--freq", "11000",
                                    "--unicable", "1", "--ub", "1", "--ub-freq", "1210"});
  EXPECT_EQ(far.status, 2);
  EXPECT_EQ(far.err.rfind("korvane: EN 50494 cannot reach", 0), 0u) << far.err;
}

// The motor: USALS from Berlin (the motor-angle table: 19.2 E is 6.4 degrees
// east, 30 W 47.3 west), the positioner's commands, one through the
// simulated device, and the angles it refuses.
TEST_F(Korvane, MotorCommands) {
  const std::vector<std::string> berlin = {"--lat", "52.52", "--lon", "13.405", "--dry-run"};
  const auto motor = [&](std::vector<std::string> args, const std::vector<std::string> &more) {
    args.insert(args.begin(), "motor");
    args.insert(args.end(), more.begin(), more.end());
    return korvane(copy, args);
  };
  const Output east = motor({"usals", "--sat", "19.2E"}, berlin);
  ASSERT_EQ(east.status, 0) << east.err;
  EXPECT_EQ(east.lines(), (std::vector<std::string>{"angle: 6.4", "message: E0 31 6E E0 66"}));
  const Output west = motor({"usals", "--sat", "30W"}, berlin);
  ASSERT_EQ(west.status, 0) << west.err;
  EXPECT_EQ(west.lines(), (std::vector<std::string>{"angle: -47.3", "message: E0 31 6E D2 F5"}));

  const Output limited = motor({"usals", "--sat", "30W", "--limit", "45"}, berlin);
  EXPECT_EQ(limited.status, 2);
  EXPECT_EQ(limited.err, "korvane: The motor would turn 47.3 degrees west, beyond its limit of 45.0 degrees\n");
  const Output hidden = motor({"usals", "--sat", "110E"}, berlin);
  EXPECT_EQ(hidden.status, 2);
  EXPECT_NE(hidden.err.find("lies below the horizon at the site"), std::string::npos) << hidden.err;

  EXPECT_EQ(motor({"west", "10", "--dry-run"}, {}).lines(), std::vector<std::string>{"message: E0 31 69 F6"});
  EXPECT_EQ(motor({"limit", "on", "--dry-run"}, {}).lines(), std::vector<std::string>{"message: E0 31 6A 00"});
  const Output sent = motor({"goto", "3", "--device", "Test"}, {});
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_EQ(sent.lines(), (std::vector<std::string>{"message: E0 31 6B 03", "sent"}));
}

TEST_F(Korvane, TuneTheSimulatedDevice) {
  const Output r = korvane(copy, {"tune", "--device", "Test"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"tuned", "level: 100", "quality: 100", "locked: yes"}));

  const Output missing = korvane(copy, {"tune", "--device", "Absent"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err.rfind("korvane: the device plug-in 'Absent' could not be loaded from ", 0), 0u) << missing.err;
}

// A device that cannot be used ends the command in one line that says why:
// the system loader's words (glibc's texts), or the plug-in's own where it
// gives them. Nothing goes to standard output.
TEST_F(Korvane, ADeviceThatCannotBeUsedSaysWhyInOneLine) {
  namespace fs = std::filesystem;
  fs::copy_file(fixturePlugin("SevenExports"), copy.device() / "Seven.so");
  fs::copy_file(fixturePlugin("NoOpen"), copy.device() / "Says.so");
  fs::copy_file(fixturePlugin("NoOpenSilent"), copy.device() / "Silent.so");
  fs::remove(copy.device() / "libttdvbacc.so"); // the card library of Tornel1
  const std::string from = "korvane: the device plug-in '";
  const struct {
    const char *device;
    std::string line;
  } cases[] = {
      {"Tornel1", from + "Tornel1' could not be loaded from " + copy.folder() +
                      "Device/Tornel1.so: libttdvbacc.so: cannot open shared object file: No such file or directory"},
      {"Seven", from + "Seven' could not be loaded from " + copy.folder() +
                    "Device/Seven.so: undefined symbol: DVBGetInfo (a device plug-in exports all eight DVB functions)"},
      {"Says", "korvane: the device 'Says' could not be opened: the fixture card is switched off: switch it on and "
               "try again"},
      {"Silent", "korvane: the device 'Silent' could not be opened: the plug-in does not say why: is the card in "
                 "place, and no other program using it?"},
  };
  for (const auto &c : cases) {
    const Output r = korvane(copy, {"meter", "--device", c.device, "--seconds", "1"});
    EXPECT_EQ(r.status, 1) << c.device;
    EXPECT_EQ(r.out, "") << c.device;
    EXPECT_EQ(r.err, c.line + "\n");
  }
}

TEST_F(Korvane, MeterReadsEvery200Ms) {
  const Output r = korvane(copy, {"meter", "--device", "Test", "--seconds", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string reading = " level=100 quality=100 peak_level=100 peak_quality=100";
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"t=0.2" + reading, "t=0.4" + reading, "t=0.6" + reading,
                                                 "t=0.8" + reading, "t=1.0" + reading}));
}

TEST_F(Korvane, MeterSoundsTheToneOrSaysWhyNot) {
  // ALSA's null device plays anything; a card that does not exist plays nothing.
  writeFile(copy.path() / "null.conf", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
  const Output r = korvane(copy, {"meter", "--device", "Test", "--seconds", "1", "--tone"},
                           "ALSA_CONFIG_PATH=" + quoted((copy.path() / "null.conf").string()) + " ");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines().size(), 5u);
  EXPECT_EQ(r.lines().back(), "t=1.0 level=100 quality=100 peak_level=100 peak_quality=100");

  writeFile(copy.path() / "none.conf", "pcm.!default { type hw card 99 }\n");
  const Output mute = korvane(copy, {"meter", "--device", "Test", "--seconds", "1", "--tone"},
                              "ALSA_CONFIG_PATH=" + quoted((copy.path() / "none.conf").string()) + " ");
  EXPECT_EQ(mute.status, 1);
  EXPECT_EQ(mute.out, "");
  // The audio library may say more before it; the program's own line is last.
  const std::string last = mute.err.substr(mute.err.rfind('\n', mute.err.size() - 2) + 1);
  EXPECT_EQ(last.rfind("korvane: the sound ", 0), 0u) << mute.err;
}

TEST_F(Korvane, ScanMeasuresEveryRowOfTheFile) {
  writeFile(copy.path() / "0360.ini",
            "[DVB]\r\n0=3\r\n1=11727,V,27500,34\r\n2=12380,H,27500,auto\r\n3=12604,L,30000,23,S2\r\n");
  const Output r = korvane(copy, {"scan", "--device", "Test", "--sat", "20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"freq,pol,symbol_rate,level,quality", "11727,V,27500,100,100",
                                                 "12380,H,27500,100,100", "12604,L,30000,100,100"}));
  EXPECT_EQ(r.err, "korvane: scan finished: 3 measured, 0 refused, 0 skipped\n");

  // A card that refuses one transponder: its row is told on stderr, has no
  // line in the CSV, and the scan goes on to the end and counts it.
  writeFile(copy.device() / "card_adapter.cfg", "fail = SetFrequency(12380000)\n");
  const Output refused = korvane(copy, {"scan", "--device", "Tornel2", "--sat", "20"});
  ASSERT_EQ(refused.status, 0) << refused.err;
  const std::vector<std::string> measured = refused.lines();
  ASSERT_EQ(measured.size(), 3u) << refused.out;
  EXPECT_EQ(measured[1].rfind("11727,V,27500,", 0), 0u);
  EXPECT_EQ(measured[2].rfind("12604,L,30000,", 0), 0u);
  EXPECT_EQ(refused.err, "korvane: the device refused row 2 (12380 MHz)\n"
                         "korvane: scan finished: 2 measured, 1 refused, 0 skipped\n");

  const Output none = korvane(copy, {"scan", "--device", "Test", "--sat", "41"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("0750.ini"), std::string::npos) << none.err;

  // A file of no rows: nothing to scan, and how to fill it.
  writeFile(copy.path() / "0750.ini", "[DVB]\r\n0=0\r\n");
  const Output empty = korvane(copy, {"scan", "--device", "Test", "--sat", "41"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, "korvane: there is nothing to scan: the transponder file " + copy.folder() +
                           "0750.ini holds no transponders; 'korvane import --sat 41' fills it from the satellite's "
                           "chart page\n");
}

TEST_F(Korvane, ImportWritesTheFileThatTranspondersReadsBack) {
  const std::string page = "<html>\r\n" + chartTransponder("11727 V", "DVB-S", "27500-3/4") +
                           chartTransponder("11739 H", "DVB-S2", "27500-2/3") + "</html>\r\n";
  writeFile(copy.path() / "page.html", page);
  const Output r = korvane(copy, {"import", "--sat", "20", "--page", (copy.path() / "page.html").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = {"freq,pol,symbol_rate,fec", "11727,V,27500,34", "11739,H,27500,\"23,S2\""};
  EXPECT_EQ(r.lines(), rows);

  const std::string file = readFile(copy.path() / "0360.ini");
  for (const char *line : {"[SATTYPE]", "1=0360", "2=Eutelsat W4,Sesat", "[DVB]", "0=2", "1=11727,V,27500,34",
                           "2=11739,H,27500,23,S2", "[UPDATE]", "2=https://www.example.org/korvane/"})
    EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;

  const Output back = korvane(copy, {"transponders", "--sat", "20"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.lines(), rows);
}

// A free port on 127.0.0.1 for a local web server.
int freePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

bool accepts(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// python3's web server over a folder, for as long as the object lives.
class LocalWebServer {
public:
  explicit LocalWebServer(const std::filesystem::path &folder) : port_(freePort()) {
    const std::string port = std::to_string(port_), dir = folder.string();
    const char *argv[] = {"python3",   "-m",          "http.server", port.c_str(), "--bind",
                          "127.0.0.1", "--directory", dir.c_str(),   nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "python3", &quiet, nullptr, const_cast<char **>(argv), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; i < 100 && pid_ > 0 && !accepts(port_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~LocalWebServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      finishChild(pid_, -1, std::chrono::seconds(10));
    }
  }
  std::string address(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
  int port_;
  pid_t pid_ = -1;
};

TEST_F(Korvane, ImportDownloadsThePage) {
  writeFile(copy.path() / "chart.html", "<html>\n" + chartTransponder("12604 L", "DVB-S", "30000-5/6"));
  const LocalWebServer server(copy.path());
  const Output r = korvane(copy, {"import", "--sat", "41", "--url", server.address("/chart.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"freq,pol,symbol_rate,fec", "12604,L,30000,56"}));
  EXPECT_NE(readFile(copy.path() / "0750.ini").find("1=12604,L,30000,56"), std::string::npos);

  const Output missing = korvane(copy, {"import", "--sat", "41", "--url", server.address("/none.html")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("korvane: download failed:", 0), 0u) << missing.err;
}

TEST_F(Korvane, ImportFailuresAreReported) {
  const Output noPage = korvane(copy, {"import", "--sat", "20", "--page", "missing.html"});
  EXPECT_EQ(noPage.status, 1);
  EXPECT_EQ(noPage.err, "korvane: the page file missing.html could not be opened\n");
  const Output folderPage = korvane(copy, {"import", "--sat", "20", "--page", "Device"});
  EXPECT_EQ(folderPage.status, 1);
  EXPECT_EQ(folderPage.err, "korvane: the page file Device could not be opened\n");

  // A folder in the place of the file: it cannot be written.
  writeFile(copy.path() / "page.html", chartTransponder("11727 V", "DVB-S", "27500-3/4"));
  std::filesystem::create_directory(copy.path() / "0360.ini");
  const Output blocked = korvane(copy, {"import", "--sat", "20", "--page", "page.html"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_EQ(blocked.out, "");
  EXPECT_NE(blocked.err.find("Unable to write to"), std::string::npos) << blocked.err;

  const Output refused = korvane(copy, {"import", "--sat", "20", "--url", "http://127.0.0.1:9/none.html"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err.substr(0, 25), "korvane: download failed:");
}

TEST_F(Korvane, DishPanelOfRow20) {
  const Output r = korvane(copy, with({"dish", "--sat", "20"}, kMoment));
  ASSERT_EQ(r.status, 0) << r.err;
  // Offset acos(600/650) = 22.62; tilt 25.37 - 22.62 = 2.75 (leaning back);
  // plumb 650 sin(2.7501) = 31.19 mm.
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"offset: 22.62", "elevation: 25.37", "tilt: 2.75", "plumb_mm: 31",
                                                 "rotation: -0.74", "rotation_sense: clockwise",
                                                 "declination: outside the model's years 2025-2029"}));

  // The sizes the panel's fields hold, 1 to 10000 mm after rounding.
  for (const char *width : {"0", "0.4", "10001", "-600"}) {
    const Output refused = korvane(copy, with({"dish", "--sat", "20", "--width", width}, kMoment));
    EXPECT_EQ(refused.status, 2) << width;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "korvane: --width and --height must be sizes from 1 to 10000 mm (whole mm after rounding)\n");
  }
  const Output largest = korvane(copy, with({"dish", "--sat", "20", "--width", "10000", "--height", "0.6"}, kMoment));
  EXPECT_EQ(largest.status, 0) << largest.err;
}

// The sun report for row 20 (36.0E) at the default site and moment: sunrise
// 6:41:49, sunset 18:38:56, so the table has a line for each minute from 6:42
// to 18:38.
TEST_F(Korvane, ReportOfRow20) {
  writeFile(copy.path() / "0360.ini", "[DVB]\r\n0=2\r\n1=11727,V,27500,34\r\n2=12380,H,27500,auto\r\n");
  const Output r = korvane(copy, with({"report", "--sat", "20"}, kMoment));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  auto lines = r.lines();
  // The zone of the report's clock times follows its date.
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[4], "Time zone: UTC+03:00");
  lines.erase(lines.begin() + 4);
  // The header and the table, then the sun behind the satellite as "Generate"
  // adds it: the days `korvane transit` gives from the report's date.
  ASSERT_GT(lines.size(), 16u + 717u + 2u);
  const Output transit = korvane(copy, with({"transit", "--sat", "20"}, kMoment));
  ASSERT_EQ(transit.status, 0) << transit.err;
  std::vector<std::string> days = {" ", "Sun behind the satellite "};
  for (const std::string &day : transit.lines()) // "2009-10-09 12:23 1.86"
    days.push_back(day.substr(0, 16) + "  " + day.substr(17) + " o");
  ASSERT_GE(days.size(), 2u + 16u); // an autumn and a spring run of days
  EXPECT_EQ(days[2].substr(0, 8), "2009-10-");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 16 + 717, lines.end()), days);
  const std::vector<std::string> head = {std::string("Velmora TV: Installer's assistant v.") + KORVANE_VERSION,
                                         "https://www.example.org/korvane/",
                                         " ",
                                         "Date:  17.03.2009",
                                         "Satellite: Eutelsat W4,Sesat 36.0E",
                                         " ",
                                         "Azimuth: 181.35"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  // The sun passes the satellite's azimuth a few minutes after noon.
  EXPECT_EQ(lines[7].substr(0, 20), "Azimuth=Sun at : 12:");
  const std::vector<std::string> rest = {"Elevation: 25.37 (31 mm)",
                                         "Converter: -0.74",
                                         " ",
                                         "Transponders ",
                                         "FR:11727 SR:27500 POL:V LEV:0 QUAL:0",
                                         "FR:12380 SR:27500 POL:H LEV:0 QUAL:0",
                                         " ",
                                         "Sun table "};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 16), rest);
  EXPECT_EQ(lines[16].substr(0, 16), "Time: 6:42 Sun: ") << lines[16];
  EXPECT_EQ(lines[16 + 716].substr(0, 17), "Time: 18:38 Sun: ") << lines[16 + 716];
  // Just after sunrise the sun stands near the east: azimuth about 91, and
  // 91 - 181.35 taken into [0, 360) is about 270.
  double sun = 0, difference = 0;
  ASSERT_EQ(std::sscanf(lines[16].c_str(), "Time: 6:42 Sun: %lf o   Sat-Sun= %lf o", &sun, &difference), 2);
  EXPECT_NEAR(sun, 91.2, 0.5);
  EXPECT_NEAR(difference, sun - 181.35 + 360, 0.006);

  // Another transponder file; none at all leaves the list empty; a rounder
  // dish has a larger offset, and its face leans a little forward (the
  // lines below count the zone's line after the date).
  writeFile(copy.path() / "other.ini", "[DVB]\r\n0=1\r\n1=10971,H,29700,23,S2\r\n");
  const Output other =
      korvane(copy, with({"report", "--sat", "20", "--transponders", (copy.path() / "other.ini").string()}, kMoment));
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(other.lines()[13], "FR:10971 SR:29700 POL:H LEV:0 QUAL:0");
  EXPECT_EQ(other.lines()[14], " ");
  std::filesystem::remove(copy.path() / "0360.ini");
  const Output none = korvane(copy, with({"report", "--sat", "20", "--width", "900", "--height", "1000"}, kMoment));
  ASSERT_EQ(none.status, 0) << none.err;
  // Offset angle acos(900/1000) = 25.84, tilt 25.37 - 25.84 = -0.47,
  // X = 1000 sin(-0.4719) = -8.24.
  EXPECT_EQ(none.lines()[9], "Elevation: 25.37 (-8 mm)");
  EXPECT_EQ(none.lines()[12], "Transponders ");
  EXPECT_EQ(none.lines()[13], " ");
  EXPECT_EQ(none.lines()[14], "Sun table ");

  // From 80 S the satellite is below the horizon: the section says so.
  const Output hidden = korvane(copy, with({"report", "--sat", "20", "--lat", "80S", "--lon", "0E"}, kMoment));
  ASSERT_EQ(hidden.status, 0) << hidden.err;
  const auto hiddenLines = hidden.lines();
  EXPECT_EQ(
      std::vector<std::string>(hiddenLines.end() - 2, hiddenLines.end()),
      (std::vector<std::string>{"Sun behind the satellite ", "none: the satellite is below the horizon at this site"}));
}

TEST_F(Korvane, ReportSavedAsTheWindowSavesIt) {
  const auto file = copy.path() / "report.txt";
  writeFile(file, "an older report\r\n");
  const Output r = korvane(copy, with({"report", "--sat", "20", "--output", file.string()}, kMoment));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const Output printed = korvane(copy, with({"report", "--sat", "20"}, kMoment));
  ASSERT_EQ(printed.status, 0) << printed.err;
  const std::string bytes = readFile(file);
  // The title, and every line ended by CR LF.
  EXPECT_EQ(bytes.rfind(std::string("Velmora TV: Installer's assistant v.") + KORVANE_VERSION + "\r\n", 0), 0u);
  EXPECT_NE(bytes.find("\r\nAzimuth: 181.35\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nElevation: 25.37 (31 mm)\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  size_t lineEnds = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ++lineEnds;
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF without CR at " << i;
    }
  // The lines printed, the sun behind the satellite included.
  const auto shown = printed.lines();
  EXPECT_EQ(lineEnds, shown.size());
  std::string all;
  for (const std::string &line : shown)
    all += line + "\r\n";
  EXPECT_EQ(bytes, all);
  EXPECT_NE(bytes.find("\r\nSun behind the satellite \r\n"), std::string::npos);

  const Output nowhere =
      korvane(copy, with({"report", "--sat", "20", "--output", (copy.path() / "absent/report.txt").string()}, kMoment));
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.out, "");
  EXPECT_EQ(nowhere.err.rfind("korvane: ", 0), 0u);
  EXPECT_EQ(std::count(nowhere.err.begin(), nowhere.err.end(), '\n'), 1) << nowhere.err;
  EXPECT_FALSE(std::filesystem::exists(copy.path() / "absent"));
}

TEST_F(Korvane, ReportRefusesBadSizesAndAMissingTransponderFile) {
  for (const std::vector<std::string> &size :
       {std::vector<std::string>{"--height", "-5"}, {"--height", "0"}, {"--width", "10000.6"}}) {
    const Output refused = korvane(copy, with(with({"report", "--sat", "20"}, size), kMoment));
    EXPECT_EQ(refused.status, 2) << size[1];
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "korvane: --width and --height must be sizes from 1 to 10000 mm (whole mm after rounding)\n");
  }
  const Output missing = korvane(copy, with({"report", "--sat", "20", "--transponders", "absent.ini"}, kMoment));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "korvane: there is no transponder file absent.ini\n");
}

// The default site in 2026: an east declination of about 12.5 degrees (the
// field lines of central Russia); the compass bearing is the azimuth less it.
TEST_F(Korvane, MagneticBearingsWithinTheModelYears) {
  const std::vector<std::string> moment = {"--date", "2026-03-01", "--time", "12:00:00", "--zone", "3"};
  const Output angles = korvane(copy, with({"angles"}, moment));
  ASSERT_EQ(angles.status, 0) << angles.err;
  EXPECT_EQ(angles.err, "zone: UTC+03:00\n");
  const auto lines = angles.lines();
  ASSERT_EQ(lines.size(), 181u);
  const auto row20 = csvFields(lines[21]);
  const auto row41 = csvFields(lines[42]);
  ASSERT_EQ(row20.size(), 10u);
  ASSERT_EQ(row41.size(), 10u);
  const double declination = std::stod(row20[8]);
  EXPECT_GT(declination, 11.0);
  EXPECT_LT(declination, 14.0);
  EXPECT_EQ(row41[8], row20[8]); // one declination for the site
  EXPECT_NEAR(std::stod(row20[9]), 181.35 - declination, 0.005);
  EXPECT_NEAR(std::stod(row41[9]), 137.09 - declination, 0.005);

  const Output dish = korvane(copy, with({"dish", "--sat", "41"}, moment));
  ASSERT_EQ(dish.status, 0) << dish.err;
  const auto d = dish.lines();
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[4], "rotation: 21.91");
  EXPECT_EQ(d[5], "rotation_sense: counter-clockwise");
  EXPECT_EQ(d[6], "declination: " + row20[8]);
  EXPECT_EQ(d[7], "magnetic_azimuth: " + row41[9]);

  const Output later = korvane(copy, {"dish", "--sat", "41", "--date", "2030-01-01", "--time", "00:00:00"});
  ASSERT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(later.lines().back(), "declination: outside the model's years 2025-2029");
}

// Position 36.0 E from the default site (azimuth 181.35, elevation 25.37,
// apparent declination -7.9): the sun passes it in late February/early March
// and in mid-October, some minutes after local noon at that azimuth (solar
// noon 12:31 plus the equation of time, +12 min in March, -14 min in
// October, plus about five minutes for the 1.35 degrees past south).
TEST_F(Korvane, TransitListsTheDaysOfTheYear) {
  const Output r = korvane(copy, {"transit", "--sat", "20", "--from", "2026-01-01", "--zone", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = r.lines();
  ASSERT_GE(lines.size(), 16u);
  int spring = 0, autumn = 0;
  for (const std::string &line : lines) {
    ASSERT_EQ(line.size(), 21u) << line; // YYYY-MM-DD HH:MM S.SS
    EXPECT_EQ(line.substr(0, 5), "2026-");
    const int month = std::stoi(line.substr(5, 2));
    const int minute = std::stoi(line.substr(11, 2)) * 60 + std::stoi(line.substr(14, 2));
    const double separation = std::stod(line.substr(17));
    EXPECT_LE(separation, 2.0);
    if (month == 2 || month == 3) {
      ++spring;
      EXPECT_NEAR(minute, 12 * 60 + 48, 6) << line;
    } else {
      ++autumn;
      EXPECT_EQ(month, 10) << line;
      EXPECT_NEAR(minute, 12 * 60 + 22, 6) << line;
    }
  }
  EXPECT_GE(spring, 8);
  EXPECT_GE(autumn, 8);
  // Another zone moves the clock, not the days.
  const Output utc = korvane(copy, {"transit", "--sat", "20", "--from", "2026-01-01", "--zone", "0"});
  ASSERT_EQ(utc.lines().size(), lines.size());
  EXPECT_EQ(utc.lines()[0].substr(11, 2), "09");

  // From 80 S 0 E position 36.0 E stays below the horizon.
  const Output hidden = korvane(copy, {"transit", "--sat", "20", "--lat", "80S", "--lon", "0E"});
  EXPECT_EQ(hidden.status, 1);
  EXPECT_EQ(hidden.out, "");
  EXPECT_EQ(hidden.err, "korvane: row 20 is below the horizon at this site\n");
}

// Position 36.0 E from the default site at elevation 25.37: a 10 m obstacle
// clears from 10 / tan 25.37 = 21.09, so 21.1 m.
TEST_F(Korvane, ObstacleBlocksOrClears) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"--distance", "21", "--height", "10"},
       {"azimuth: 181.35", "elevation: 25.37", "obstacle_top: 25.46", "verdict: blocks", "clear_from_m: 21.1"}},
      {{"--distance", "21.1", "--height", "10", "--bearing", "180"},
       {"azimuth: 181.35", "elevation: 25.37", "obstacle_top: 25.36", "bearing_offset: 1.35", "verdict: clear",
        "clear_from_m: 21.1"}},
      {{"--distance", "5", "--height", "10", "--bearing", "90"},
       {"azimuth: 181.35", "elevation: 25.37", "obstacle_top: 63.43", "bearing_offset: 91.35",
        "verdict: clear (off the satellite's direction)", "clear_from_m: 21.1"}},
  };
  for (const Case &c : cases) {
    const Output r = korvane(copy, with(with({"obstacle", "--sat", "20"}, c.args), kMoment));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines(), c.lines) << c.args[1];
  }
  const Output hidden =
      korvane(copy, with({"obstacle", "--sat", "20", "--lat", "80S", "--lon", "0E", "--distance", "5", "--height", "1"},
                         kMoment));
  ASSERT_EQ(hidden.status, 0) << hidden.err;
  EXPECT_EQ(hidden.lines().back(), "verdict: the satellite is below the horizon");
}

TEST_F(Korvane, MultifeedOfOneSatelliteTwiceIsTheCentre) {
  const Output r = korvane(copy, with({"multifeed", "--center", "41", "--feed", "41"}, kMoment));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"h: 0", "v: 0", "H: 0", "V: 0"}));
  // A focus of 0 or less is no dish (a negative one would mirror the feed).
  for (const char *focus : {"0", "-600", "0.4"}) {
    const Output refused =
        korvane(copy, with({"multifeed", "--center", "41", "--feed", "20", "--focus", focus}, kMoment));
    EXPECT_EQ(refused.status, 2) << focus;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "korvane: --focus must be at least 1 mm\n");
  }
}

TEST_F(Korvane, BadCommandLinesGiveOneLineAndStatus2) {
  for (const auto &args : std::vector<std::vector<std::string>>{{},
                                                                {"angles", "--lat", "95N"},
                                                                {"dish", "--sat", "180"},
                                                                {"tune", "--dry-run", "--port", "2"},
                                                                {"transit"},
                                                                {"obstacle", "--sat", "20", "--height", "10"}}) {
    const Output r = korvane(copy, args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.substr(0, 9), "korvane: ");
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// A satellite by its position or the start of its name gives what its row
// number gives: 19.2E is row 7 ("Astra 1F,1G,1H,1KR,1L"), "hot bird" row 5
// ("Hot Bird 6,8,9"), in the shipped catalogue.
TEST_F(Korvane, SatellitesByPositionOrNameAsByRow) {
  const std::pair<const char *, const char *> forms[] = {{"19.2E", "7"}, {"hot bird", "5"}};
  for (const char *command : {"angles", "dish", "report"}) {
    for (const auto &[text, row] : forms) {
      const Output byRow = korvane(copy, with({command, "--sat", row}, kMoment));
      ASSERT_EQ(byRow.status, 0) << byRow.err;
      const Output byText = korvane(copy, with({command, "--sat", text}, kMoment));
      EXPECT_EQ(byText.status, 0) << command << " " << text;
      EXPECT_EQ(byText.out, byRow.out) << command << " " << text;
      EXPECT_EQ(byText.err, byRow.err) << command << " " << text;
    }
  }
  // 'angles' with --sat lists the line of that row alone.
  const Output all = korvane(copy, with({"angles"}, kMoment));
  EXPECT_EQ(korvane(copy, with({"angles", "--sat", "19.2e"}, kMoment)).lines(),
            (std::vector<std::string>{all.lines()[0], all.lines()[1 + 7]}));

  // A shared position takes its first row and names the others.
  const Output shared = korvane(copy, with({"dish", "--sat", "0.8W"}, kMoment));
  ASSERT_EQ(shared.status, 0) << shared.err;
  EXPECT_EQ(shared.out, korvane(copy, with({"dish", "--sat", "93"}, kMoment)).out);
  EXPECT_EQ(shared.err, "korvane: --sat '0.8W' is row 93 \"Thor 3, 5\", the first of 2 at 0.8W; the others: row 94 "
                        "\"Intelsat 10-02\"\n");

  // A name that starts several: the rows it could mean, and status 2.
  const Output ambiguous = korvane(copy, {"multifeed", "--center", "astra 1", "--feed", "5"});
  EXPECT_EQ(ambiguous.status, 2);
  EXPECT_EQ(ambiguous.out, "");
  EXPECT_EQ(ambiguous.err, "korvane: --center 'astra 1' starts 3 satellite names; give more of the name, the "
                           "position or the row:\n"
                           "  row 7 \"Astra 1F,1G,1H,1KR,1L\" 19.2E\n"
                           "  row 10 \"Astra 1E\" 23.5E\n"
                           "  row 17 \"Astra 1D,5A\" 31.5E\n");
}

// Without --lat and --lon the site is the one the window stores; what is not
// stored is the program's default, and standard error says so.
TEST_F(Korvane, TheSiteIsTheOneTheWindowStores) {
  const std::vector<std::string> sydney = {"--lat", "33:52S", "--lon", "151:12E"};
  const std::vector<std::string> moscow = {"--lat", "56:46N", "--lon", "37:08E"};
  struct Case {
    const char *label;
    StoredValues stored;
    std::vector<std::string> args; // beside the moment
    std::vector<std::string> same; // the site given in full
    std::string err;
  } cases[] = {
      {"stored site", {{"lat", 33}, {"latm", 52}, {"n", 1}, {"lon", 151}, {"lonm", 12}, {"e", 0}}, {}, sydney, ""},
      {"negative degrees in the north",
       {{"lat", -33}, {"latm", 52}, {"n", 0}, {"lon", 151}, {"lonm", 12}, {"e", 0}},
       {},
       sydney,
       ""},
      {"--lat given, the longitude stored",
       {{"lat", 10}, {"latm", 0}, {"n", 0}, {"lon", 151}, {"lonm", 12}, {"e", 0}},
       {"--lat", "33:52S"},
       sydney,
       ""},
      {"nothing stored",
       {},
       {},
       moscow,
       "korvane: the window stores no site: using 56:46N 37:08E (--lat and --lon give another)\n"},
      {"no longitude stored",
       {{"lat", 33}, {"latm", 52}, {"n", 1}},
       {},
       {"--lat", "33:52S", "--lon", "37:08E"},
       "korvane: the window stores no longitude: using 37:08E (--lon gives another)\n"},
      {"latitude out of range",
       {{"lat", 95}, {"latm", 0}, {"n", 0}, {"lon", 151}, {"lonm", 12}, {"e", 0}},
       {},
       {"--lat", "90:00N", "--lon", "151:12E"},
       "korvane: the stored latitude 95:00N lies outside its range: using 90:00N, as the window does (--lat gives "
       "another)\n"},
  };
  for (const Case &c : cases) {
    std::filesystem::remove_all(configFolder(copy));
    storeWindowSettings(configFolder(copy), c.stored);
    const Output stored = korvane(copy, with(with({"sun"}, c.args), kMoment));
    const Output given = korvane(copy, with(with({"sun"}, c.same), kMoment));
    ASSERT_EQ(stored.status, 0) << c.label << ": " << stored.err;
    EXPECT_EQ(stored.out, given.out) << c.label;
    EXPECT_EQ(stored.err, c.err) << c.label;
  }
  // Commands without a site never say which one they use.
  EXPECT_EQ(korvane(copy, {"tune", "--dry-run"}).err, "");
}

// Commands that tune start from what the window keeps: with C-Band,
// DiSEqC 1.0 port 3 and 3800 MHz stored, the dry run sends port C's switch
// bytes and the C-band oscillator; options apply on top.
TEST_F(Korvane, TuningStartsFromTheStoredLnbAndSwitch) {
  storeWindowSettings(configFolder(copy), {{"lat", 95}, {"lnbtype", 2}, {"diseqc", 1}, {"port", 3}, {"freq", 3800}});
  const Output stored = korvane(copy, {"tune", "--dry-run"});
  ASSERT_EQ(stored.status, 0) << stored.err;
  const std::vector<std::string> lines = stored.lines();
  ASSERT_GE(lines.size(), 7u) << stored.out;
  EXPECT_EQ(lines[0], "E0 10 38 F8");
  EXPECT_EQ(lines[4], "Frequency=3800000");
  EXPECT_NE(stored.out.find("LOF=5150000\n"), std::string::npos) << stored.out;
  // An option overrides the stored value: port 2 is F4.
  const Output port2 = korvane(copy, {"tune", "--dry-run", "--port", "2"});
  ASSERT_EQ(port2.status, 0) << port2.err;
  EXPECT_EQ(port2.lines()[0], "E0 10 38 F4");
  // The Ku LNB given on the command line puts the stored frequency into its band.
  const Output ku = korvane(copy, {"tune", "--dry-run", "--lnb", "Ku-Band", "--diseqc", "none"});
  ASSERT_EQ(ku.status, 0) << ku.err;
  EXPECT_EQ(ku.lines()[0], "E0 00 00");
  EXPECT_EQ(ku.lines()[1], "Frequency=10700000");
  // The stored latitude of 95 is 90 N for korvane as for the window.
  const Output site = korvane(copy, {"angles", "--sat", "0", "--zone", "3"});
  EXPECT_NE(site.err.find("using 90:00N, as the window does"), std::string::npos) << site.err;
}

// The circular LNB has one 10750 MHz oscillator over 11700 to 12750 MHz; a
// frequency outside the band is refused with the band named.
TEST_F(Korvane, TheCircularLnbTunesItsBandWithOneOscillator) {
  const Output high = korvane(copy, {"tune", "--lnb", "Circular", "--freq", "12000", "--dry-run"});
  ASSERT_EQ(high.status, 0) << high.err;
  EXPECT_NE(high.out.find("LOF=10750000\nTone22k=0\n"), std::string::npos) << high.out;
  const Output low = korvane(copy, {"tune", "--lnb", "Circular", "--freq", "11000", "--dry-run"});
  EXPECT_EQ(low.status, 2);
  EXPECT_EQ(low.err, "korvane: --freq 11000 lies outside the Circular LNB's band (11700-12750 MHz)\n");
}

// The zone is that of the site: on a computer kept on UTC, Mumbai's times
// come in India's zone, named in a `zone:` line; the zone the window keeps
// with its stored site holds for that site.
TEST_F(Korvane, TimesAreInTheZoneOfTheSite) {
  const Output mumbai = korvane(copy, {"sun", "--lat", "19.076", "--lon", "72.8777", "--date", "2026-12-14"}, "TZ=UTC ");
  ASSERT_EQ(mumbai.status, 0) << mumbai.err;
  EXPECT_EQ(mumbai.lines()[0], "zone: Asia/Kolkata UTC+05:30");
  const Output typed = korvane(copy, {"sun", "--lat", "19.076", "--lon", "72.8777", "--date", "2026-12-14", "--zone",
                                      "5.5"});
  EXPECT_EQ(typed.lines()[0], "zone: UTC+05:30");
  std::vector<std::string> named = mumbai.lines(), hand = typed.lines();
  named.erase(named.begin());
  hand.erase(hand.begin());
  EXPECT_EQ(named, hand); // the same times
  const Output adelaide = korvane(copy, {"sun", "--lat", "-34.93", "--lon", "138.6", "--date", "2026-06-14"}, "TZ=UTC ");
  EXPECT_EQ(adelaide.lines()[0], "zone: Australia/Adelaide UTC+09:30");
  // The stored site with the zone the window kept for it.
  storeWindowSettings(configFolder(copy), {{"lat", 27}, {"latm", 43}, {"lon", 85}, {"lonm", 19}});
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(configFolder(copy).string()));
  {
    const auto store = openNativeSettings(kBrandWord);
    store->writeText("zone", "Asia/Kathmandu");
    store->flush();
  }
  const Output kathmandu = korvane(copy, {"angles", "--sat", "0", "--date", "2026-12-14"}, "TZ=UTC ");
  EXPECT_NE(kathmandu.err.find("zone: Asia/Kathmandu UTC+05:45\n"), std::string::npos) << kathmandu.err;
}

TEST_F(Korvane, HelpPrintsTheUsage) {
  const Output r = korvane(copy, {"help"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 22), "Usage: korvane COMMAND");
  EXPECT_EQ(korvane(copy, {"--help"}).out, r.out);
}

} // namespace
} // namespace korvane::test
