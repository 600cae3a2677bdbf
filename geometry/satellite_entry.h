#pragma once
// One row of the satellite catalogue: its name, orbital position, chart page
// and the numbers the recalculation gives it, and the row's identity. The
// texts of the list's cells are made from these numbers where they are shown,
// with the view's decimal separator. The identity is the row's index in the start-up display
// order and never changes, so whatever refers to a row (the stored selection,
// the multi-feed lists, the maker's special link) keeps naming the same
// satellite after the list has been re-sorted.

#include "geometry/orbital_position.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace korvane {

// The list's cells of a catalogue row (the name is held apart from them).
enum CatalogueCell : int {
  kNameCell = -1,           // the name, where a cell index is expected
  kHemisphereCell = 0,      // "E" or "W"
  kDegreesCell = 1,         // whole degrees, integer text 0 to 180
  kTenthsCell = 2,          // tenths, one digit
  kAzimuthCell = 3,         // degrees, written by the recalculation
  kElevationCell = 4,       // degrees, written by the recalculation
  kChartPageCell = 5,       // full address of the satellite's chart page
  kSecondChartPageCell = 6, // "0": no second chart page is known
  kRotationCell = 7,        // converter rotation, degrees, written by the recalculation
  kViewCell = 8,            // the link text "View..."
  kSunTimeCell = 9,         // time of day at which the sun stands at the satellite's azimuth
};
inline constexpr int kCatalogueCellCount = 10;

// Root address of the satellite-chart site; a row's chart page is this root
// followed by the row's path.
inline constexpr const char *kChartSiteRoot = "https://charts.example.org";
// Two constant texts joined into one, at compile time.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> joinedText(const char (&a)[A], const char (&b)[B]) {
  std::array<char, A + B - 1> out{};
  for (std::size_t i = 0; i + 1 < A; ++i)
    out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i)
    out[A - 1 + i] = b[i];
  return out;
}

// The maker's web site: every address of it the program opens or writes is
// this root followed by a path.
inline constexpr char kMakerSiteRoot[] = "https://www.example.org";
// The program's own page there ("WWW" in the Help menu, the sun report).
inline constexpr auto kMakerWebSiteText = joinedText(kMakerSiteRoot, "/korvane/");
inline constexpr const char *kMakerWebSite = kMakerWebSiteText.data();
// The page that the "View..." link of the ABS 1 row opens instead of its
// chart page.
inline constexpr const char *kMakerTransponderPath = "/info2/transponders-abs1/";
inline constexpr int kMakerLinkedRowId = 41; // "ABS 1" 75.0 E

// The numbers the recalculation last wrote into a row's computed cells. Each
// angle is the value its cell shows (rounded to hundredths), so whatever works
// with a row's angles works with what the list shows, without reading the
// texts back.
struct RowAngles {
  long double azimuth = 0;   // cell 3, degrees
  long double elevation = 0; // cell 4, degrees above the horizon
  long double rotation = 0;  // cell 7, converter rotation, degrees
  // Cell 9: the minute of the day (0 to 1439) at which the sun stands at the
  // azimuth; none when it never does that day.
  std::optional<int> sunMinute = 0;

  // The sun minute as a time of day (fraction of a day), none with it.
  std::optional<double> sunTimeOfDay() const;
  friend bool operator==(const RowAngles &, const RowAngles &) = default;
};

struct SatelliteEntry {
  int id = -1; // index in the start-up display order, 0 to 179
  std::string name;
  OrbitalPosition position; // cells 0, 1 and 2
  RowAngles angles;         // cells 3, 4, 7 and 9
  std::string chartPage;    // cell 5: the full address of the satellite's chart page

  // The text cell `index` shows, made from the row's numbers: the name for
  // kNameCell, the hemisphere, whole degrees and tenths of the position, the
  // angles in hundredths with `separator` as their decimal point, the chart
  // page, "0" (no second chart page is known), "View...", the sun time as
  // "H:MM" (empty when the sun never stands at the azimuth); an empty text
  // for any other index.
  std::string cell(int index, char separator = '.') const;
};

// The row's position in signed decimal degrees, east positive: whole degrees
// plus the tenth, -0.8 for 0.8 W.
long double satellitePosition(const SatelliteEntry &row);

// The row's position as four digits in tenths of a degree counted eastwards:
// "0130" for 13.0 E, "3592" for 0.8 W. Names the row's transponder file.
std::string positionCode(const SatelliteEntry &row);

// The sun-time cell's text for a minute of the day: "H:MM" ("0:23",
// "12:39"); empty for none.
std::string sunMinuteText(std::optional<int> minute);

// "ABS 1 75.0 E": name, blank, whole degrees, ".", tenths, blank, hemisphere.
std::string displayLabel(const SatelliteEntry &row);

// "75.0E": whole degrees, ".", tenths and hemisphere, without blanks.
std::string positionLabel(const SatelliteEntry &row);

// The address the row's "View..." cell opens: its chart page, or for the ABS 1
// row the maker's transponder page.
std::string viewLinkAddress(const SatelliteEntry &row);

} // namespace korvane
