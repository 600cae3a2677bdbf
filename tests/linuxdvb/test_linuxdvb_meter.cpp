// The built `korvane meter --device LinuxDVB`, run from a copy of the program
// folder with the fake adapter preloaded into it (fake_dvb_preload.cpp): the
// readings the frontend gives, one per status read, each printed whole on its
// own line with the peaks so far.

#include "bounded_wait.h"
#include "program_copy.h"
#include "ts_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

using namespace korvane::test;

namespace {

std::string quoted(const std::string &arg) {
  std::string q = "'";
  for (char c : arg)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Output {
  std::vector<std::string> lines;
  std::string err;
  int status = -1;
};

// Runs the copy's korvane with `args` and the fake frontend giving `readings`
// (or failing to open as `openFailure` says); `environment` is put before the
// command ("NAME=value ...").
Output korvaneWithFakeDvb(const ProgramCopy &copy, const std::string &readings, const std::vector<std::string> &args,
                          const std::string &openFailure = "", const std::string &environment = "") {
  const auto errFile = copy.path() / "stderr.txt";
  // A sanitized korvane wants its run-time first among the loaded libraries.
  std::string command = "cd " + quoted(copy.path().string()) + " && " + timeLimitPrefix() +
                        "env ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_PRELOAD=" +
                        quoted(fixturePlugin("fake_dvb_preload").string()) + " KORVANE_FAKE_DVB=" + quoted(readings) +
                        " KORVANE_FAKE_DVB_OPEN=" + quoted(openFailure) + " " + environment + " " +
                        quoted((copy.path() / "korvane").string());
  for (const std::string &a : args)
    command += " " + quoted(a);
  command += " 2>" + quoted(errFile.string());
  Output run;
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return run;
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
    out.append(buf, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(errFile) + timeLimitNote(run.status);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    run.lines.push_back(line);
  return run;
}

TEST(LinuxDvbMeter, EachLineIsOneReadingWithThePeaksSoFar) {
  ProgramCopy copy;
  // Locked at -48 dBm and 10.5 dB (60 %, 70 %); a carrier without lock at
  // -76 dBm, no C/N (20 %, quality 0 without lock); locked at -34 dBm and
  // 13.5 dB (80 %, 90 %). Had a line taken its level and its dBm from two
  // reads, they would belong to neighbouring readings.
  const Output r = korvaneWithFakeDvb(copy, "0x1f,-48000,10500;0x03,-76000,-;0x1f,-34000,13500",
                                      {"meter", "--device", "LinuxDVB", "--seconds", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "t=0.2 level=60 quality=70 peak_level=60 peak_quality=70 lock=0x1f signal_dbm=-48.0 "
                         "cnr_db=10.5",
                         "t=0.4 level=20 quality=0 peak_level=60 peak_quality=70 lock=0x03 signal_dbm=-76.0",
                         "t=0.6 level=80 quality=90 peak_level=80 peak_quality=90 lock=0x1f signal_dbm=-34.0 "
                         "cnr_db=13.5",
                         "t=0.8 level=60 quality=70 peak_level=80 peak_quality=90 lock=0x1f signal_dbm=-48.0 "
                         "cnr_db=10.5",
                         "t=1.0 level=20 quality=0 peak_level=80 peak_quality=90 lock=0x03 signal_dbm=-76.0",
                     }));
}

// The tables reach the reader through the demux: `korvane identify` over the
// fake adapter whose demux delivers the generated streams of the three PIDs.
TEST(LinuxDvbMeter, IdentifiesTheSatelliteFromTheDemuxsPackets) {
  ProgramCopy copy;
  TempFolder streams;
  for (const auto &[pid, bytes] : ts_streams::filterStreams(ts_streams::Transponder{}))
    writeFile(streams.path() / ("Filter_" + std::to_string(pid) + ".dat"), std::string(bytes.begin(), bytes.end()));
  const Output r = korvaneWithFakeDvb(
      copy, "0x1f,-48000,10500",
      {"identify", "--device", "LinuxDVB", "--freq", "11727", "--pol", "H", "--symbol-rate", "27500", "--seconds", "5"},
      "", "KORVANE_FAKE_DVB_TS=" + quoted(streams.path().string()));
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0], "orbital_position: 19.2E");
  EXPECT_EQ(r.lines[1], "position_source: nit");
  EXPECT_EQ(r.lines[3], "network_name: ASTRA");

  // Without streams the demux stays silent, and after the wait the reason
  // says that nothing came through the filters.
  const Output silent =
      korvaneWithFakeDvb(copy, "0x1f,-48000,10500", {"identify", "--device", "LinuxDVB", "--seconds", "1"});
  EXPECT_EQ(silent.status, 1);
  ASSERT_FALSE(silent.lines.empty());
  EXPECT_EQ(silent.lines.back(), "reason: no network table within 1 s; nothing came through the filters");
}

// A card that does not open ends the meter in one line saying why and what
// to do; nothing goes to standard output.
TEST(LinuxDvbMeter, ACardThatDoesNotOpenSaysWhyInOneLine) {
  ProgramCopy copy;
  const std::string opened = "korvane: the device 'LinuxDVB' could not be opened: ";
  const std::string frontend = "/dev/dvb/adapter0/frontend0";
  const struct {
    const char *failure;
    std::string start; // the line begins so
  } cases[] = {
      {"absent", opened + "no /dev/dvb/adapter0: is the card plugged in and its driver loaded?\n"},
      // No /dev/dvb on this machine to look the group up on: the usual one.
      {"denied", opened + "no permission to open " + frontend +
                     ": the card's device files in /dev/dvb/adapter0 belong to the group video"},
      {"busy", opened + frontend +
                   " is busy: another program holds the card; close it (a TV or recording program) and try again\n"},
  };
  for (const auto &c : cases) {
    const Output r = korvaneWithFakeDvb(copy, "0x1f,-48000,10500", {"meter", "--device", "LinuxDVB"}, c.failure);
    EXPECT_EQ(r.status, 1) << c.failure;
    EXPECT_TRUE(r.lines.empty()) << c.failure;
    EXPECT_EQ(r.err.substr(0, c.start.size()), c.start) << c.failure;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

} // namespace
