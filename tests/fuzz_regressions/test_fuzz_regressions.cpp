// Every fuzz target run over its seed inputs (fuzz/corpus/<name>/), and one
// test per input its fuzzing found a fault with (fuzz/findings/<name>/). A
// finding's test stays disabled until its fault is mended; enabling it is
// part of the fix, and it stays as a regression test after.

#include "fuzz_target.h"
#include "program_copy.h"
#include "sun/geolocation.h"
#include "tuner/ini_profile.h"
#include "tuner/transponder_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace korvane::fuzz {
int ini(const uint8_t *data, size_t size);
int transponder_file(const uint8_t *data, size_t size);
int language_file(const uint8_t *data, size_t size);
int chart_page(const uint8_t *data, size_t size);
int geolocation(const uint8_t *data, size_t size);
int city_table(const uint8_t *data, size_t size);
int sntp(const uint8_t *data, size_t size);
int mpeg_audio(const uint8_t *data, size_t size);
int ts_packet(const uint8_t *data, size_t size);
int ts_reader(const uint8_t *data, size_t size);
int cli_options(const uint8_t *data, size_t size);
int pasted_coordinates(const uint8_t *data, size_t size);
int http_answer(const uint8_t *data, size_t size);
} // namespace korvane::fuzz

namespace {

namespace fs = std::filesystem;
using Target = int (*)(const uint8_t *, size_t);

struct NamedTarget {
  const char *name;
  Target run;
};

void PrintTo(const NamedTarget &target, std::ostream *out) { *out << target.name; }

const NamedTarget kTargets[] = {
    {"ini", korvane::fuzz::ini},
    {"transponder_file", korvane::fuzz::transponder_file},
    {"language_file", korvane::fuzz::language_file},
    {"chart_page", korvane::fuzz::chart_page},
    {"geolocation", korvane::fuzz::geolocation},
    {"city_table", korvane::fuzz::city_table},
    {"sntp", korvane::fuzz::sntp},
    {"mpeg_audio", korvane::fuzz::mpeg_audio},
    {"ts_packet", korvane::fuzz::ts_packet},
    {"ts_reader", korvane::fuzz::ts_reader},
    {"cli_options", korvane::fuzz::cli_options},
    {"pasted_coordinates", korvane::fuzz::pasted_coordinates},
    {"http_answer", korvane::fuzz::http_answer},
};

const fs::path kFuzzDir = fs::path(KORVANE_SOURCE_DIR) / "fuzz";

// Runs `target` over one input file; a broken property is a test failure
// naming the file.
void replay(Target target, const fs::path &file) {
  SCOPED_TRACE(file.string());
  const std::string bytes = korvane::test::readFile(file.string());
  try {
    target(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
  } catch (const korvane::fuzz::PropertyFailure &failure) {
    ADD_FAILURE() << failure.what();
  }
}

std::vector<fs::path> filesIn(const fs::path &dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir))
    for (const fs::directory_entry &entry : fs::directory_iterator(dir))
      if (entry.is_regular_file())
        files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public testing::TestWithParam<NamedTarget> {};

TEST_P(FuzzReplay, SeedsKeepTheirProperties) {
  const std::vector<fs::path> seeds = filesIn(kFuzzDir / "corpus" / GetParam().name);
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << GetParam().name;
  for (const fs::path &seed : seeds)
    replay(GetParam().run, seed);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<NamedTarget> &param) {
                           return std::string(param.param.name);
                         });

// Open findings: each fails until its fault is mended, then is enabled.

std::string findingText(const char *target, const char *name) {
  return korvane::test::readFile((kFuzzDir / "findings" / target / name).string());
}

// A transponder file whose row count key says 2147483647 makes that many rows
// (each missing key a "-" row) and reads the whole profile once per row: a
// 20-byte file takes hours and all memory. The rows read must stay within
// what the file can hold.
TEST(FuzzFindings, HugeRowCountStaysBounded) {
  const korvane::IniProfile profile = korvane::IniProfile::parse(findingText("ini", "huge_row_count"));
  EXPECT_LE(korvane::transpondersFromProfile(profile).size(), 65536u);
}

// Marker lines of another layout read as good sites out of the fields'
// ranges. shifted_line has two characters after the semicolon instead of one,
// so "55.7522)" is cut to latitude 55 and 451 minutes; int_min_degrees has the
// longitude -2147483648, whose whole degrees do not fit an int and come out
// as -2147483648. A site must lie within the fields' ranges, or the line is
// reported as unreadable.
TEST(FuzzFindings, GeolocationSiteStaysInRange) {
  for (const char *name : {"shifted_line", "int_min_degrees"}) {
    SCOPED_TRACE(name);
    const korvane::GeolocationResult result = korvane::parseGeolocationPage(findingText("geolocation", name));
    if (!result.site) {
      EXPECT_TRUE(result.error.has_value());
      continue;
    }
    EXPECT_GE(result.site->latitudeDegrees, 0);
    EXPECT_LE(result.site->latitudeDegrees, 90);
    EXPECT_GE(result.site->longitudeDegrees, 0);
    EXPECT_LE(result.site->longitudeDegrees, 180);
    EXPECT_LE(result.site->latitudeMinutes, 60);
    EXPECT_LE(result.site->longitudeMinutes, 60);
  }
}

// An answer read whole and in pieces must read alike. A packed, chunked body
// whose only chunk is the last (no packed bytes at all) was done when read
// whole and broken off when read in pieces: whether packed data had come was
// judged by a count that was only brought up to date after each piece.
TEST(FuzzFindings, HttpAnswerReadsAlikeInPieces) {
  replay(korvane::fuzz::http_answer, kFuzzDir / "findings" / "http_answer" / "chunked_trailer_packed_empty");
}

} // namespace
