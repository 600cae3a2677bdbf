#pragma once
// The shipped city table: its rows, reading the table file, the start-up sort,
// the texts of the city list and the conversion of a picked row into the values
// of the six site fields.
//
// The table file ("cities.txt" in the program folder) holds one row a line,
// five tab-separated columns: country, region (often empty), city, latitude,
// longitude. Coordinates are degrees with a decimal comma and two digits after
// it; latitude is north positive, longitude is WEST positive ("85,95" is
// 85.95 W, "-13,41" is 13.41 E). Leading blanks before a coordinate are allowed.
// Blank lines and lines starting with '#' are skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

inline constexpr const char *CityTableFileName = "cities.txt";

// One row of the city table, its cells as the table holds them.
struct CityEntry {
  std::string country;
  std::string region;
  std::string city;
  std::string latitude;  // "32,95", "-34,58": north positive
  std::string longitude; // "85,95", "-13,41": west positive
};

// A line of the table file that was left out, with the reason.
struct CityTableError {
  int line = 0; // counted from 1; 0 when the file itself could not be read
  std::string message;
};

// The largest table file read: the shipped one is about 50 KB.
inline constexpr size_t kMaxCityTableBytes = 4 * 1024 * 1024;
// The most bad lines reported one by one; the rest are only counted.
inline constexpr size_t kMaxCityTableErrors = 100;

// The rows read from a table file in file order, and the lines left out.
struct CityTable {
  std::vector<CityEntry> rows;
  std::vector<CityTableError> errors; // the first kMaxCityTableErrors
  size_t moreErrors = 0;              // bad lines beyond those
};

// Reads the table from the file's text. A bad line (not five columns, an empty
// country or city, a coordinate not of the form "[-]d,dd" or out of range) is
// left out and reported; the other rows are kept. A UTF-8 byte-order mark is
// skipped.
CityTable parseCityTable(std::string_view text);

// Reads the table file at `path`; a file that cannot be read (missing, not a
// regular file, larger than kMaxCityTableBytes, UTF-16 text) gives no rows and
// one error with line 0: "Cannot read <path>: <reason>".
CityTable readCityTableFile(const std::string &path);

// The start-up order: a stable sort by city, then a stable sort by country,
// both comparing the texts by character codes (case-sensitive, a blank before
// any letter or digit). The rows end up by country, then by city; rows equal
// in both keep their order.
void sortCityTable(std::vector<CityEntry> &rows);

// The city list entry of a row: country + " " + region + " " + city (an empty
// region leaves two blanks in a row).
std::string cityListText(const CityEntry &row);

// The city list entries of all rows, in row order: entry i stands for row i.
std::vector<std::string> cityListTexts(const std::vector<CityEntry> &rows);

// A coordinate cell read as sign, whole degrees and hundredths.
struct CityCoordinate {
  bool negative = false;
  int degrees = 0;
  int hundredths = 0; // 0 to 99
  double value() const { return (negative ? -1.0 : 1.0) * (degrees + hundredths / 100.0); }
};

// Reads "[blanks][-]digits,dd[blanks]"; nullopt for any other text.
std::optional<CityCoordinate> parseCityCoordinate(std::string_view text);

// The values of the six site fields, in the order the view sets them:
// latitude degrees, hemisphere, minutes, then longitude degrees, hemisphere,
// minutes (each field that changes stores itself and recalculates).
struct SiteFieldValues {
  int latitudeDegrees = 0;     // NxSpinEdit1, stored as `lat`
  int latitudeHemisphere = 0;  // NxComboBox1 index, stored as `n`: 0 "N", 1 "S"
  int latitudeMinutes = 0;     // NxSpinEdit2, stored as `latm`
  int longitudeDegrees = 0;    // NxSpinEdit4, stored as `lon`
  int longitudeHemisphere = 0; // NxComboBox2 index, stored as `e`: 0 "E", 1 "W"
  int longitudeMinutes = 0;    // NxSpinEdit5, stored as `lonm`
  bool operator==(const SiteFieldValues &) const = default;
};

// The site fields for a city row: whole degrees and rounded minutes of each
// coordinate. A latitude above 0 is "N", otherwise "S"; a longitude above 0
// (west positive in the table) is "W", otherwise "E"; exactly 0 gives "S" and
// "E". nullopt when a coordinate cell is not of the table's form.
std::optional<SiteFieldValues> cityPick(const CityEntry &row);

// The same for the city list's chosen index; nullopt (nothing changes) when no
// entry is chosen (-1) or the index is outside the table.
std::optional<SiteFieldValues> cityPick(const std::vector<CityEntry> &rows, int index);

} // namespace korvane
