// The city table: reading, the start-up sort, the list texts and the pick.
//
// Input: the table file's text. Properties: every row kept can be picked; the
// sort keeps the rows and orders them by country, then city; the list has one
// entry per row.

#include "fuzz_target.h"
#include "sun/city_table.h"

#include <algorithm>

KORVANE_FUZZ_TARGET(city_table) {
  using namespace korvane;
  CityTable table = parseCityTable(fuzz::asText(data, size));
  for (const CityTableError &error : table.errors)
    FUZZ_CHECK(error.line >= 1 && !error.message.empty());
  // However many lines are bad, the errors kept stay few.
  FUZZ_CHECK(table.errors.size() <= kMaxCityTableErrors);
  FUZZ_CHECK(table.moreErrors == 0 || table.errors.size() == kMaxCityTableErrors);

  const size_t count = table.rows.size();
  sortCityTable(table.rows);
  FUZZ_CHECK(table.rows.size() == count);
  FUZZ_CHECK(std::is_sorted(table.rows.begin(), table.rows.end(), [](const CityEntry &a, const CityEntry &b) {
    return a.country != b.country ? a.country < b.country : a.city < b.city;
  }));

  const std::vector<std::string> texts = cityListTexts(table.rows);
  FUZZ_CHECK(texts.size() == count);
  for (size_t i = 0; i < count; ++i) {
    const std::optional<SiteFieldValues> site = cityPick(table.rows, static_cast<int>(i));
    FUZZ_CHECK(site.has_value());
    FUZZ_CHECK(site->latitudeMinutes >= 0 && site->latitudeMinutes <= 60);
    FUZZ_CHECK(site->longitudeMinutes >= 0 && site->longitudeMinutes <= 60);
  }
  FUZZ_CHECK(!cityPick(table.rows, -1));
  FUZZ_CHECK(!cityPick(table.rows, static_cast<int>(count)));
  return 0;
}
