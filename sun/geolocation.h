#pragma once
// The site from an IP-geolocation page ("Autodetect"). The page reports the
// location of the requesting address in a script line such as
//     var point = new GPoint(37.6156, 55.7522);
// with four blanks before the marker, the longitude first, the latitude second,
// four digits after each point and one character after the semicolon. The
// parse cuts the line at fixed places (27 characters before the longitude, 2
// at the end, the last character of each number) and so takes the first three
// digits after each point as k; the minutes are round(k / 10 * 0.6), halves to
// even. A line of another layout gives other minutes or an error.

#include "common/result.h"
#include "sun/city_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The page fetched with an HTTP GET ("/", the start page of the site).
inline constexpr const char *GeolocationAddress = "http://geo.example.org/";
// The text that marks the line carrying the coordinates.
inline constexpr const char *GeolocationMarker = "var point = new GPoint";
// The last fetched page, kept in the program folder.
inline constexpr const char *GeolocationFileName = "temp.txt";

// The page's lines: CR, LF or CR LF end a line; a last line without an end
// counts, an empty text has no lines.
std::vector<std::string> splitPageLines(std::string_view page);

// The text of the kept page file: every line ended by CR LF.
std::string pageFileText(const std::vector<std::string> &lines);

// A marker line whose numbers could not be read.
struct GeolocationError {
  int line = 0; // counted from 1
  std::string message;
};

struct GeolocationResult {
  // The site of the last marker line read; nullopt when the page has no
  // readable marker line, and then the site fields stay as they are.
  std::optional<SiteFieldValues> site;
  // The first marker line that could not be read. Reading stops there: `site`
  // holds the values of the marker lines before it, and nothing of the bad line.
  std::optional<GeolocationError> error;
};

// Reads the site from the page text. Every marker line is read in turn and
// the last one wins. Hemispheres: "W" when the longitude's integer text
// starts with "-" (after leading blanks), else "E"; "S" when the latitude's
// does, else "N". Degrees are the integer parts without sign.
GeolocationResult parseGeolocationPage(std::string_view page);

// The site from one marker line (the line as a whole), or why it cannot be
// read.
Result<SiteFieldValues> parseGeolocationLine(std::string_view line);

} // namespace korvane
