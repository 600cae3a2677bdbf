// The satellite-chart page import.
//
// Input: the page text. Property: every row has level and quality 0.

#include "fuzz_target.h"
#include "tuner/transponder_import.h"

KORVANE_FUZZ_TARGET(chart_page) {
  using namespace korvane;
  for (const Transponder &row : importTransponderPage(fuzz::asText(data, size))) {
    FUZZ_CHECK(row.level == 0);
    FUZZ_CHECK(row.quality == 0);
  }
  return 0;
}
