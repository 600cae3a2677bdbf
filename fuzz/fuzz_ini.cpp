// The INI profile reader and the transponder rows read from a profile.
//
// Input: the profile text. Properties: text() is stable under a second parse;
// a plain key set with setValue reads back unchanged; every DVB row read from
// the profile survives its own line form.

#include "fuzz_target.h"
#include "tuner/ini_profile.h"
#include "tuner/transponder_file.h"

#include <cctype>

namespace {

bool plainName(const std::string &s) {
  if (s.empty())
    return false;
  for (const char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return false;
  return true;
}

} // namespace

KORVANE_FUZZ_TARGET(ini) {
  using namespace korvane;
  const std::string input = fuzz::asText(data, size);
  IniProfile profile = IniProfile::parse(input);

  const std::string text = profile.text();
  FUZZ_CHECK(IniProfile::parse(text).text() == text);

  // Lookups with names taken from the input itself, so that the fuzzer can
  // steer them into the sections and keys it made.
  const std::vector<std::string> names = fuzz::splitAt(data, size, std::string_view("\r\n[]=", 5));
  for (size_t i = 0; i + 1 < names.size() && i < 8; ++i)
    (void)profile.value(names[i], names[i + 1]);

  // However large the row count says, the rows read stay bounded
  // (findings/ini/huge_row_count).
  const std::vector<Transponder> rows = transpondersFromProfile(profile);
  FUZZ_CHECK(rows.size() <= static_cast<size_t>(kMaxTransponderRows));
  for (const Transponder &row : rows) {
    const std::string line = transponderLine(row);
    (void)transponderFromLine(line);
  }
  for (size_t i = 0; i < names.size() && i < 8; ++i)
    (void)transponderFromLine(names[i]);

  if (names.size() >= 3 && plainName(names[0]) && plainName(names[1]) && plainName(names[2])) {
    profile.setValue(names[0], names[1], names[2]);
    FUZZ_CHECK(profile.value(names[0], names[1]) == names[2]);
    FUZZ_CHECK(IniProfile::parse(profile.text()).value(names[0], names[1]) == names[2]);
  }
  return 0;
}
