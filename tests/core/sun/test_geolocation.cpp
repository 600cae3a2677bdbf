#include "sun/geolocation.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

constexpr int N = 0, S = 1, E = 0, W = 1;

// A script line of the page: four blanks, the marker, the longitude and the
// latitude, then ");" and `tail`.
std::string pointLine(const std::string &lon, const std::string &lat, const std::string &tail = " ") {
  return "    var point = new GPoint(" + lon + ", " + lat + ");" + tail;
}

// Expected minutes worked out by hand: k = first three digits after the point,
// minutes = round(6k / 100), halves to even.
TEST(GeolocationLine, ReadsDegreesMinutesAndHemispheres) {
  struct Row {
    const char *name;
    std::string line;
    SiteFieldValues want; // lat deg, hemisphere, min; lon deg, hemisphere, min
  } rows[] = {
      // k 615 -> 36.9 -> 37; k 752 -> 45.12 -> 45
      {"moscow", pointLine("37.6156", "55.7522"), {55, N, 45, 37, E, 37}},
      // Without the trailing blank the latitude loses a digit: k 75 -> 4.5 -> 4
      {"no trailing blank", pointLine("37.6156", "55.7522", ""), {55, N, 4, 37, E, 37}},
      // k 377 -> 22.62 -> 23; k 613 -> 36.78 -> 37
      {"south west", pointLine("-58.3772", "-34.6131"), {34, S, 37, 58, W, 23}},
      // "-0" still reads west; k 500 -> 30
      {"minus zero", pointLine("-0.5000", "51.5074"), {51, N, 30, 0, W, 30}},
      // k 125 -> 7.5 -> 8 (tie to even); k 083 -> 4.98 -> 5
      {"tie up", pointLine("12.1250", "41.0830"), {41, N, 5, 12, E, 8}},
      // k 992 -> 59.52 -> 60: nothing carries into the degrees
      {"sixty", pointLine("37.9925", "55.0000"), {55, N, 0, 37, E, 60}},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    const auto got = parseGeolocationLine(r.line);
    ASSERT_TRUE(got) << got.error;
    EXPECT_EQ(*got, r.want);
  }
}

TEST(GeolocationLine, RejectsTextsThatAreNotIntegers) {
  for (const std::string &line :
       {pointLine("37", "55"), std::string("    var point = new GPoint(37.6156 55.7522); "),
        pointLine("x.6156", "55.7522"), pointLine("37.6156", "55.75a2"), std::string("var point = new GPoint")}) {
    const auto read = parseGeolocationLine(line);
    EXPECT_FALSE(read) << line;
    EXPECT_NE(read.error.find("is not a valid integer value"), std::string::npos) << line;
  }
}

TEST(GeolocationPage, TheLastMarkerLineWins) {
  const std::string page = "<html>\r\n<script>\r" + pointLine("10.0000", "20.0000") + "\n" +
                           pointLine("37.6156", "55.7522") + "\r\n</script></html>";
  const auto result = parseGeolocationPage(page);
  EXPECT_FALSE(result.error.has_value());
  ASSERT_TRUE(result.site.has_value());
  EXPECT_EQ(*result.site, (SiteFieldValues{55, N, 45, 37, E, 37}));
}

TEST(GeolocationPage, WithoutTheMarkerNothingChanges) {
  const auto result = parseGeolocationPage("<html>\r\n<body>No location here</body>\r\n</html>\r\n");
  EXPECT_FALSE(result.site.has_value());
  EXPECT_FALSE(result.error.has_value());
}

// A bad marker line stops the reading: lines before it count, nothing of it
// or of later lines is applied.
TEST(GeolocationPage, ABadMarkerLineStopsWithItsLineNumber) {
  const std::string page = "<html>\n" + pointLine("10.0000", "20.0000") + "\n" + pointLine("37", "55.7522") + "\n" +
                           pointLine("37.6156", "55.7522") + "\n";
  const auto result = parseGeolocationPage(page);
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->line, 3);
  ASSERT_TRUE(result.site.has_value());
  EXPECT_EQ(*result.site, (SiteFieldValues{20, N, 0, 10, E, 0}));
}

TEST(GeolocationPage, SplitsLinesAtCrLfOrCrLfAndKeepsThemWithCrLf) {
  struct Row {
    std::string page;
    std::vector<std::string> lines;
  } rows[] = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}}, {"a\r\n", {"a"}}, {"a\n\nb", {"a", "", "b"}}, {"\r\n", {""}}, {"", {}},
  };
  for (const auto &r : rows)
    EXPECT_EQ(splitPageLines(r.page), r.lines) << r.page;
  EXPECT_EQ(pageFileText({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

} // namespace
