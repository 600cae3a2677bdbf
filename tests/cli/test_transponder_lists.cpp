// korvane import from the transponder lists of other programs and export to
// them, and where an installed program keeps the user's transponder files.

#include "bounded_wait.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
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

// Runs `program` (a korvane) from `folder` with `env` ("NAME=value ...") and
// without XDG_DATA_HOME unless `env` sets it.
Outcome korvane(const fs::path &program, const fs::path &folder, const std::vector<std::string> &args,
                const std::string &env) {
  std::string command = "cd " + quoted(folder.string()) + " && " + timeLimitPrefix() +
                        "env -u XDG_DATA_HOME XDG_CONFIG_HOME=" + quoted((folder / "config").string()) + " " + env +
                        " " + quoted(program.string());
  for (const std::string &a : args)
    command += " " + quoted(a);
  command += " 2>" + quoted((folder / "stderr.txt").string());
  Outcome run;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
    run.out.append(buf, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(folder / "stderr.txt") + timeLimitNote(run.status);
  return run;
}

Outcome korvane(const ProgramCopy &copy, const std::vector<std::string> &args) {
  return korvane(copy.path() / "korvane", copy.path(), args, "");
}

// Our own lists, with the rows a reader takes from them worked by hand.
constexpr const char *kSatellitesXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<satellites>
	<sat name="Test 4A (4.8E)" flags="1" position="48">
		<transponder frequency="11727000" symbol_rate="27500000" polarization="1" fec_inner="3" system="0"/>
		<transponder frequency="12015000" symbol_rate="30000000" polarization="0" fec_inner="6" system="1" modulation="2"/>
	</sat>
	<sat name="Test 4A C-band (4.8E)" flags="0" position="47">
		<transponder frequency="3875000" symbol_rate="6111000" polarization="2" fec_inner="4" system="0"/>
	</sat>
	<sat name="Test 5 (5.0W)" flags="0" position="-50">
		<transponder frequency="11000000" symbol_rate="27500000" polarization="0" fec_inner="4"/>
	</sat>
</satellites>
)xml";
// fec_inner 3 is 3/4, 6 is 8/9, 4 is 5/6; polarization 0 H, 1 V, 2 L; system 1
// DVB-S2. 6111 ks/s rounds to 6111, 3875 MHz is C band 0.1 degree off.
const std::vector<std::string> kXmlRows = {"freq,pol,symbol_rate,fec", "3875,L,6111,56", "11727,V,27500,34",
                                           "12015,H,30000,\"89,S2\""};

constexpr const char *kChannels = R"(:Test bouquet
One;Test:12188:HC34M2O35S0:S4.8E:27500:101=2:102=eng@3:0:0:1001:1:1011:0
Two;Test:12188:HC34M2O35S0:S4.8E:27500:201=2:202=eng@3:0:0:1002:1:1011:0
Three HD;Test:11958:VC23M5O35S1:S4.8E:27500:301=27:302=eng@3:0:0:1003:1:1012:0
Four;Test:11958:VC23M5O35S1:S4.8E:27500:401=27:402=eng@3:0:0:1004:1:1012:0
Elsewhere;Test:11000:VC56M2O35S0:S5.0W:27500:501:502:0:0:1005:1:1013:0
)";
// Four channels on two transponders at 4.8E: one row each.
const std::vector<std::string> kChannelRows = {"freq,pol,symbol_rate,fec", "11958,V,27500,\"23,S2\"",
                                               "12188,H,27500,34"};

TEST(TransponderLists, ImportFromOurListsAndRoundTripsThroughExport) {
  struct Case {
    const char *option;
    const char *fileName;
    const char *text;
    const std::vector<std::string> *rows;
  };
  const Case cases[] = {{"--satellites-xml", "satellites.xml", kSatellitesXml, &kXmlRows},
                        {"--vdr-channels", "channels.conf", kChannels, &kChannelRows}};
  const struct {
    const char *format, *option;
  } exports[] = {{"dvbv5", "--scan-table"}, {"vdr", "--vdr-channels"}, {"satellites-xml", "--satellites-xml"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.option);
    const ProgramCopy copy;
    writeFile(copy.path() / c.fileName, c.text);
    const Outcome imported = korvane(copy, {"import", "--sat", "4.8E", c.option, c.fileName});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.lines(), *c.rows);
    EXPECT_EQ(korvane(copy, {"transponders", "--sat", "4.8E"}).lines(), *c.rows);

    // Each kind written and read back into another position's file.
    for (const auto &e : exports) {
      SCOPED_TRACE(e.format);
      const Outcome written = korvane(copy, {"export", "--sat", "4.8E", "--format", e.format, "--output", "list"});
      ASSERT_EQ(written.status, 0) << written.err;
      EXPECT_EQ(written.out, "");
      // The list names the position it was written for; 5.0W takes it as its
      // own when the position in it is changed.
      std::string list = readFile(copy.path() / "list");
      for (auto [from, to] :
           {std::pair<std::string, std::string>{"S4.8E", "S5.0W"}, {"\"48\"", "\"-50\""}, {"\"47\"", "\"-51\""}})
        for (size_t at; (at = list.find(from)) != std::string::npos;)
          list.replace(at, from.size(), to);
      writeFile(copy.path() / "list", list);
      const Outcome back = korvane(copy, {"import", "--sat", "5.0W", e.option, "list"});
      ASSERT_EQ(back.status, 0) << back.err << list;
      EXPECT_EQ(back.lines(), *c.rows) << list;
    }
  }
}

TEST(TransponderLists, RefusedImportsKeepTheFileWhole) {
  const ProgramCopy copy;
  writeFile(copy.path() / "channels.conf", kChannels);
  ASSERT_EQ(korvane(copy, {"import", "--sat", "4.8E", "--vdr-channels", "channels.conf"}).status, 0);
  const std::string kept = readFile(copy.path() / "0048.ini");

  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--vdr-channels", "channels.conf", "--sat", "13.0E"}, "lists no transponder at 13.0E"},
      {{"--satellites-xml", "channels.conf", "--sat", "4.8E"}, "not a satellites.xml"},
      {{"--vdr-channels", "missing.conf", "--sat", "4.8E"}, "Cannot read"},
      {{"--scan-tables", copy.folder() + "Device", "--sat", "4.8E"}, "hold none for 4.8E"},
      {{"--vdr-channels", "channels.conf", "--page", "x.html", "--sat", "4.8E"}, "exclude each other"},
  };
  for (const auto &[args, reason] : cases) {
    std::vector<std::string> full = {"import"};
    full.insert(full.end(), args.begin(), args.end());
    const Outcome r = korvane(copy, full);
    EXPECT_NE(r.status, 0) << args[0];
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(readFile(copy.path() / "0048.ini"), kept);
  EXPECT_FALSE(fs::exists(copy.path() / "1300.ini"));
}

// A list the reader cannot follow: korvane's one line carries the reader's
// words, naming the file and the line where the markup broke off (inside the
// tag opened on line 3), and nothing is written.
TEST(TransponderLists, ABrokenListIsToldWithItsLine) {
  const ProgramCopy copy;
  writeFile(copy.path() / "broken.xml", "<satellites>\n<sat name=\"x\" position=\"48\">\n<transponder frequency=\"1");
  const Outcome r = korvane(copy, {"import", "--sat", "4.8E", "--satellites-xml", "broken.xml"});
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.err, "korvane: Cannot read broken.xml: the markup breaks off at line 3\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(copy.path() / "0048.ini"));
}

// One entry of a scan table as the test reads it, independently of the
// program: the raw numbers of its lines.
struct TableEntry {
  long long kilohertz = 0, symbolsPerSecond = 0;
  char polarization = '?';
  std::string system;
};

std::vector<TableEntry> readTables(const fs::path &folder, const std::string &position) {
  std::vector<TableEntry> entries;
  for (const auto &file : fs::directory_iterator(folder)) {
    const std::string name = file.path().filename().string();
    if (!name.ends_with("-" + position))
      continue;
    std::istringstream in(readFile(file.path()));
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("[")) {
        entries.emplace_back();
        continue;
      }
      const size_t eq = line.find('=');
      if (entries.empty() || eq == std::string::npos)
        continue;
      std::string key = line.substr(0, eq), value = line.substr(eq + 1);
      std::erase_if(key, [](char c) { return c == ' ' || c == '\t'; });
      std::erase_if(value, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
      if (key == "FREQUENCY")
        entries.back().kilohertz = std::stoll(value);
      else if (key == "SYMBOL_RATE")
        entries.back().symbolsPerSecond = std::stoll(value);
      else if (key == "POLARIZATION")
        entries.back().polarization = value[0];
      else if (key == "DELIVERY_SYSTEM")
        entries.back().system = value;
    }
  }
  return entries;
}

// The system's tables of a few positions, as dtv-scan-tables installs them:
// every row the import writes stands for some entry of the tables of that
// position, and every satellite entry that makes sense (kHz within the bands
// of 2 to 23 GHz) has its row.
TEST(TransponderLists, ImportFromTheSystemsScanTables) {
  const fs::path tables = "/usr/share/dvb/dvb-s";
  if (!fs::exists(tables / "Astra-1KR-19.2E"))
    GTEST_SKIP() << "the DVB scan tables are not installed (Debian package dtv-scan-tables)";
  const ProgramCopy copy;
  // 19.2E and 13.0E merge four files each; 4.8E must not take Horizons-2-84.8E.
  for (const char *position : {"19.2E", "13.0E", "4.8E", "0.8W"}) {
    SCOPED_TRACE(position);
    const Outcome r = korvane(copy, {"import", "--sat", position, "--scan-tables"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> rows = r.lines();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "freq,pol,symbol_rate,fec");
    rows.erase(rows.begin());
    EXPECT_EQ(korvane(copy, {"transponders", "--sat", position}).lines().size(), rows.size() + 1);

    const std::vector<TableEntry> entries = readTables(tables, position);
    std::set<std::pair<int, char>> seen;
    for (const std::string &line : rows) {
      int mhz = 0, ks = 0;
      char pol = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%d,%c,%d,", &mhz, &pol, &ks), 3) << line;
      EXPECT_TRUE(seen.insert({mhz, pol}).second) << "twice: " << line;
      const bool fromTables = std::any_of(entries.begin(), entries.end(), [&](const TableEntry &e) {
        return e.polarization == pol && std::abs(e.kilohertz / 1000.0 - mhz) <= 0.5 &&
               std::abs(e.symbolsPerSecond / 1000.0 - ks) <= 0.5;
      });
      EXPECT_TRUE(fromTables) << line;
    }
    size_t usable = 0;
    for (const TableEntry &e : entries) {
      if ((e.system != "DVBS" && e.system != "DVBS2") || e.kilohertz < 2'000'000 || e.kilohertz > 23'000'000)
        continue;
      ++usable;
      const bool imported = std::any_of(seen.begin(), seen.end(), [&](const std::pair<int, char> &row) {
        return row.second == e.polarization && std::abs(e.kilohertz / 1000.0 - row.first) <= 0.5;
      });
      EXPECT_TRUE(imported) << e.kilohertz << " kHz " << e.polarization;
    }
    EXPECT_GT(usable, 0u);
  }
}

// An installed program folder (…/lib/korvane/) is not the user's: imports go
// to $XDG_DATA_HOME/korvane, or ~/.local/share/korvane without it, and the
// files shipped beside the program are read until the user has their own.
TEST(TransponderLists, AnInstalledProgramKeepsTheUsersFilesInTheDataFolder) {
  const TempFolder root;
  const fs::path program = root.path() / "usr" / "lib" / "korvane";
  fs::create_directories(program.parent_path());
  fs::copy(KORVANE_BIN_DIR, program, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::create_directories(root.path() / "home");
  writeFile(program / "0048.ini", "[SATTYPE]\r\n1=0048\r\n2=Shipped\r\n[DVB]\r\n0=1\r\n1=10000,H,27500,34\r\n");
  writeFile(root.path() / "channels.conf", kChannels);
  const std::string home = "HOME=" + quoted((root.path() / "home").string());
  const std::string xdg = "XDG_DATA_HOME=" + quoted((root.path() / "data").string());
  const fs::path korvaneProgram = program / "korvane";

  const Outcome shipped = korvane(korvaneProgram, root.path(), {"transponders", "--sat", "4.8E"}, home);
  ASSERT_EQ(shipped.status, 0) << shipped.err;
  EXPECT_EQ(shipped.lines(), (std::vector<std::string>{"freq,pol,symbol_rate,fec", "10000,H,27500,34"}));

  for (const auto &[env, folder] : {std::pair{home, root.path() / "home" / ".local" / "share" / "korvane"},
                                    std::pair{home + " " + xdg, root.path() / "data" / "korvane"}}) {
    SCOPED_TRACE(env);
    const Outcome imported =
        korvane(korvaneProgram, root.path(), {"import", "--sat", "4.8E", "--vdr-channels", "channels.conf"}, env);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(readFile(folder / "0048.ini").find("12188,H,27500,34"), std::string::npos);
    EXPECT_EQ(korvane(korvaneProgram, root.path(), {"transponders", "--sat", "4.8E"}, env).lines(), kChannelRows);
  }
  // The shipped file is as it was.
  EXPECT_NE(readFile(program / "0048.ini").find("2=Shipped"), std::string::npos);
}

} // namespace
} // namespace korvane::test
