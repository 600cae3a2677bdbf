// The transponder file reader with its limits on, and the import's row limit.
//
// Input: one byte that sets the limits (so that short inputs meet them: a
// file of up to 32 + 64 * 63 bytes and 1 to 8 rows), then the file's bytes.
// Properties: a file over the size limit is refused with a message naming it
// and gives no rows; no more rows than the limit are read; a row count that
// says more than the rows read is told in a warning naming the file; a file
// of UTF-16 text is refused; reading the same bytes twice gives the same.

#include "fuzz_target.h"
#include "tuner/transponder_file.h"
#include "tuner/transponder_import.h"

KORVANE_FUZZ_TARGET(transponder_file) {
  using namespace korvane;
  if (size == 0)
    return 0;
  TransponderLimits limits;
  limits.maxBytes = 32 + 64 * size_t(data[0] >> 2);
  limits.maxRows = 1 + (data[0] & 7);
  const std::string bytes = fuzz::asText(data + 1, size - 1);
  const std::string path = "/program/0130.ini";

  const Result<TransponderRows> file = transponderFileFromBytes(bytes, path, limits);
  if (!file)
    FUZZ_CHECK(file.error.rfind("Cannot read " + path + ": ", 0) == 0);
  if (bytes.size() > limits.maxBytes)
    FUZZ_CHECK(!file);
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
    FUZZ_CHECK(!file);
  if (file) {
    FUZZ_CHECK(file->rows.size() <= size_t(limits.maxRows));
    for (const std::string &warning : file->warnings)
      FUZZ_CHECK(warning.rfind(path + " says it holds ", 0) == 0);
    // The count the file gives, read as the reader does.
    const IniProfile profile = *iniProfileFromBytes(bytes, path);
    const std::optional<std::string> count = profile.value("DVB", "0");
    if (count && !count->empty() && count->find_first_not_of("0123456789") == std::string::npos && count->size() < 9 &&
        std::stoul(*count) > file->rows.size())
      FUZZ_CHECK(!file->warnings.empty());
  }
  const Result<TransponderRows> again = transponderFileFromBytes(bytes, path, limits);
  FUZZ_CHECK(static_cast<bool>(again) == static_cast<bool>(file) && again.error == file.error);
  if (file)
    FUZZ_CHECK(again->rows == file->rows && again->warnings == file->warnings);

  // The same bytes as a chart page: never more rows than a file may hold.
  const ChartPageRows page = readChartPage(bytes);
  FUZZ_CHECK(page.rows.size() <= size_t(kMaxTransponderRows));
  FUZZ_CHECK(page.dropped == 0 || page.rows.size() == size_t(kMaxTransponderRows));
  return 0;
}
