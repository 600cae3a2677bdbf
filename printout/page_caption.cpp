/*
 * Forms the caption texts of the printed pages. The site appears as degrees and minutes with
 * hemisphere letters, followed by the same coordinates to four decimals in brackets. The time zone
 * appears as a UTC offset, the moment as a date and clock time followed by its zone, and the
 * satellite as its name and position label. The separator sets the decimal mark; with a comma, the
 * bracketed pair is split by a semicolon.
 */
#include "printout/page_caption.h"

#include "common/numbers.h"
#include "sun/date_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvane {
namespace {

// One coordinate as degrees, minutes and its hemisphere letter: 37°08' E.
std::string degreesMinutes(double value, char positive, char negative, char separator) {
  const double magnitude = std::fabs(value);
  long whole = static_cast<long>(std::floor(magnitude));
  long double minutes = roundHundredths((magnitude - whole) * 60.0L);
  if (minutes >= 60) { // 59.999 rounds up into the next degree
    ++whole;
    minutes -= 60;
  }
  std::string m = numberText(minutes, separator);
  // Single-digit minutes get a leading zero, so 7 minutes read 07.
  if (minutes < 10)
    m = "0" + m;
  // A negative value that rounds to 0°00' takes the positive letter, so no "0°00' S" appears.
  const char hemisphere = value < 0 && (whole != 0 || minutes != 0) ? negative : positive;
  return std::to_string(whole) + "\u00b0" + m + "' " + hemisphere;
}

std::string fourDecimals(double value, char separator) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  // A tiny negative value prints as -0.0000 and is shown unsigned.
  if (s == "-0.0000")
    s = "0.0000";
  for (char &c : s)
    if (c == '.')
      c = separator;
  return s;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

} // namespace

std::string siteCaptionText(const SiteFields &fields, char separator) {
  const SiteLocation site = siteLocation(fields);
  return degreesMinutes(site.LatitudeNorth, 'N', 'S', separator) + " " +
         degreesMinutes(site.LongitudeEast, 'E', 'W', separator) + " (" + fourDecimals(site.LatitudeNorth, separator) +
         (separator == ',' ? "; " : ", ") + fourDecimals(site.LongitudeEast, separator) + ")";
}

std::string zoneCaptionText(double zoneHours) {
  // The zone is rounded to whole minutes. For example, 5.5 hours gives 330 and "UTC+5:30", and
  // -3.75 gives -225 and "UTC-3:45"; whole hours print without minutes, as in "UTC+2".
  const long minutes = std::lround(zoneHours * 60);
  if (minutes == 0)
    return "UTC";
  const long magnitude = std::labs(minutes);
  std::string text = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(magnitude / 60);
  if (magnitude % 60 != 0)
    text += ":" + twoDigits(static_cast<int>(magnitude % 60));
  return text;
}

std::string momentCaptionText(DateTime date, double localTimeOfDay, double zoneHours) {
  const CivilDate d = date.civilDate();
  // The clock time to the second, as the local-time field shows it.
  const CivilDateTime t = civilDateTime(timeOfDay(localTimeOfDay));
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d ", d.year, d.month, d.day, t.time.hour, t.time.minute,
                t.time.second);
  // The time text ends in a space, so the zone follows after one blank.
  return text + zoneCaptionText(zoneHours);
}

std::string satelliteCaptionText(const SatelliteEntry &row) { return row.name + " " + positionLabel(row); }

} // namespace korvane
