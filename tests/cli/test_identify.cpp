// `korvane identify` (and the position `korvane meter` prints) over the
// simulated device, whose filters replay generated streams from the program
// folder's Device/Filter_<PID>.dat.

#include "cli/options.h"
#include "korvane_process.h"
#include "ts_streams.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace korvane;
using namespace korvane::test;

namespace {

// The PID goes into the name in decimal, so the table stream on PID 0x11 is written as
// Filter_17.dat in the copy's device folder.
void writeStreams(const ProgramCopy &copy, const std::map<uint16_t, ts_streams::Bytes> &streams) {
  for (const auto &[pid, bytes] : streams)
    writeFile(copy.device() / ("Filter_" + std::to_string(pid) + ".dat"), std::string(bytes.begin(), bytes.end()));
}

// std::getline drops the piece after a final line feed, so "a\nb\n" gives two lines and no empty
// third one.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

// All fourteen lines are compared in order, so adding, dropping or reordering any line of
// identify's output fails this test.
TEST(KorvaneIdentify, NamesThePositionTheNetworkAndThisTransponder) {
  ProgramCopy copy;
  writeStreams(copy, ts_streams::filterStreams(ts_streams::Transponder{}));
  const KorvaneRun r = runKorvane(copy, {"identify", "--device", "Test", "--freq", "11727", "--pol", "H"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The values the generator was given (tests/support/ts_streams.h); the
  // catalogue's one row at 19.2E is row 7.
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                              "orbital_position: 19.2E",
                              "position_source: nit",
                              "network_id: 1",
                              "network_name: ASTRA",
                              "original_network_id: 1",
                              "transport_stream_id: 1019",
                              "frequency_mhz: 11727.5",
                              "polarization: H",
                              "symbol_rate_ks: 27500",
                              "delivery_system: DVB-S2",
                              "modulation: 8PSK",
                              "fec: 3/4",
                              "providers: Nordfunk,Alpenvision,Kanal Sieben,Radio Ostsee,Talwerk",
                              "catalogue: 7 Astra 1F,1G,1H,1KR,1L 19.2E",
                          }));
}

// Only a service description table, of the network id registered for 13E:
// a probable position, without a delivery entry; the catalogue's one row
// within 0.3 degree is Hot Bird (row 5).
TEST(KorvaneIdentify, WithoutANitTheOriginalNetworkIdGivesAProbablePosition) {
  ProgramCopy copy;
  ts_streams::Transponder hotBird;
  // 0x013E is 318 in decimal, the original_network_id line checked below.
  hotBird.originalNetworkId = 0x013E;
  uint8_t cc = 0;
  // Only PID 0x11 gets a file: no stream on 0x10 carries a NIT, and none on 0x00 carries a PAT.
  writeStreams(copy, {{0x11, ts_streams::packets(0x11, {hotBird.sdt()}, cc)}});
  // No NIT ever arrives, so --seconds 3 bounds the wait instead of the 12 s default.
  const KorvaneRun r = runKorvane(copy, {"identify", "--device", "Test", "--seconds", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> got = lines(r.out);
  // The answer keeps all fourteen lines even when values are missing; absent fields print "none",
  // so the indices below match those of the full answer.
  ASSERT_EQ(got.size(), 14u) << r.out;
  EXPECT_EQ(got[0], "orbital_position: 13.0E");
  EXPECT_EQ(got[1], "position_source: original_network_id");
  EXPECT_EQ(got[2], "network_id: none");
  EXPECT_EQ(got[4], "original_network_id: 318");
  EXPECT_EQ(got[6], "frequency_mhz: none");
  EXPECT_EQ(got[13], "catalogue: 5 Hot Bird 6,8,9 13.0E");
}

TEST(KorvaneIdentify, WithoutStreamsItEndsWithTheReason) {
  // No Filter_*.dat file is written, so the device offers none of the three table PIDs and the
  // reason names them all.
  ProgramCopy copy;
  const KorvaneRun r = runKorvane(copy, {"identify", "--device", "Test"});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> got = lines(r.out);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "orbital_position: none");
  EXPECT_EQ(got.back(), "reason: the device gives no filters for the network tables (PIDs 0x0000, 0x0010, 0x0011)");
  EXPECT_NE(r.err.find("korvane: no orbital position found"), std::string::npos) << r.err;
}

// Without a position, the reason names what was seen, on standard output and
// in the error line, and the exit status is 1. The counts depend on how many
// repetitions came in the wait.
TEST(KorvaneIdentify, WithoutAPositionItSaysWhatItSaw) {
  using ts_streams::Damage;
  // Stuffing packets on all three PIDs mean the filters exist but carry no table, so the run ends
  // on the one-second timeout rather than on missing filters.
  std::map<uint16_t, ts_streams::Bytes> stuffing;
  for (const uint16_t pid : {0x00, 0x10, 0x11})
    stuffing[pid] = ts_streams::stuffingPackets(pid);
  const struct {
    const char *name;
    std::map<uint16_t, ts_streams::Bytes> streams;
    const char *reason; // a regular expression
  } cases[] = {
      {"CRC failures", ts_streams::damagedStreams(Damage::CrcFailures),
       R"(tables damaged: CRC failures on \d+ sections)"},
      {"section_length", ts_streams::damagedStreams(Damage::SectionTooLong),
       R"(tables damaged: \d+ sections with a section_length over 1021)"},
      {"packets lost", ts_streams::damagedStreams(Damage::PacketsLost),
       R"(packets lost: \d+ jumps of the continuity counter)"},
      {"no table", stuffing, R"(no network table within 1 s)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ProgramCopy copy;
    writeStreams(copy, c.streams);
    // With --seconds 1 the damaged streams repeat only a few times, so each case's pattern uses
    // \d+ rather than a fixed count.
    const KorvaneRun r = runKorvane(copy, {"identify", "--device", "Test", "--seconds", "1"});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::vector<std::string> got = lines(r.out);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "orbital_position: none");
    // std::min keeps substr from throwing when the last line is shorter than "reason: "; the
    // starts_with check below then fails the case instead.
    const std::string reason = got.back().substr(std::min(got.back().size(), std::string("reason: ").size()));
    EXPECT_TRUE(got.back().starts_with("reason: ") && std::regex_match(reason, std::regex(c.reason))) << got.back();
    // The error line must carry the same reason text, so one regex match covers both standard
    // output and standard error.
    EXPECT_NE(r.err.find("korvane: no orbital position found: " + reason + "\n"), std::string::npos) << r.err;
  }
}

// Two network tables, one naming 19.2E and the other 13.0E for this stream,
// taking turns: the answer is their disagreement (exit 1), whichever came
// first, and not the original network id's registered position.
TEST(KorvaneIdentify, NetworkTablesThatDisagreeAreListed) {
  ProgramCopy copy;
  writeStreams(copy, ts_streams::disagreeingStreams());
  const KorvaneRun r = runKorvane(copy, {"identify", "--device", "Test", "--seconds", "5"});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> got = lines(r.out);
  // Sixteen lines, two more than a single answer: nit_tables_disagree after position_source and
  // the closing reason line, which moves frequency_mhz from index 6 to 7.
  ASSERT_EQ(got.size(), 16u) << r.out;
  EXPECT_EQ(got[0], "orbital_position: none");
  EXPECT_EQ(got[1], "position_source: none");
  EXPECT_EQ(got[2], "nit_tables_disagree: 19.2E,13.0E");
  EXPECT_EQ(got[7], "frequency_mhz: none") << "no transponder of either table";
  EXPECT_EQ(got[15], "reason: the network tables disagree: 19.2E and 13.0E");
  EXPECT_NE(r.err.find("korvane: no orbital position found: the network tables disagree: 19.2E and 13.0E"),
            std::string::npos)
      << r.err;
}

TEST(KorvaneIdentify, MeterPrintsThePositionOnceItIsKnown) {
  ProgramCopy copy;
  writeStreams(copy, ts_streams::filterStreams(ts_streams::Transponder{}));
  // The meter's output mixes the identify lines with its readings.
  const KorvaneRun r = runKorvane(copy, {"meter", "--device", "Test", "--seconds", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> got = lines(r.out);
  // Each position line is counted, not located, so it must appear exactly once and not again with
  // each reading.
  EXPECT_EQ(std::count(got.begin(), got.end(), "orbital_position: 19.2E"), 1) << r.out;
  EXPECT_EQ(std::count(got.begin(), got.end(), "position_source: nit"), 1) << r.out;
  // Two seconds at one reading every 200 ms gives 2 / 0.2 = 10 lines starting with "t=".
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string &l) { return l.rfind("t=", 0) == 0; }), 10);
}

TEST(KorvaneIdentify, OptionsNeedADeviceAndTakeSeconds) {
  using cli::parseOptions;
  // Without --device the parse fails, and its error text names the command and the option it
  // needs.
  EXPECT_EQ(parseOptions({"identify"}).error, "'identify' needs --device NAME");
  const auto parsed = parseOptions({"identify", "--device", "Test"});
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.command->seconds, 12) << "the default wait";
  EXPECT_EQ(parseOptions({"identify", "--device", "Test", "--seconds", "30"}).command->seconds, 30);
  // A wait of 0 seconds is refused, so the parse result tests false.
  EXPECT_FALSE(parseOptions({"identify", "--device", "Test", "--seconds", "0"}));
  EXPECT_FALSE(parseOptions({"identify", "--device", "Test", "--sat", "7"})) << "--sat does not apply";
  // The default wait belongs to each command: identify's 12 s leaves the meter's 10 s unchanged.
  EXPECT_EQ(parseOptions({"meter", "--device", "Test"}).command->seconds, 10) << "the meter's default stays";
}

} // namespace
