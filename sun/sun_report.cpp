/*
 * Turns the window's shown state into the Sun tab's report lines. buildSunReport copies the
 * header, satellite and transponder texts as they stand, then adds a sun table and, when transits
 * were worked out, a transit section. For the table, each daylight minute (chosen by inDaylight
 * from sunrise, sunset and visibility) gets its own sunAzimuth call. Differences from the
 * satellite are taken on whole hundredths. If the azimuth cannot be read, report.error is set and
 * only the table is skipped; the transit section still follows.
 */
#include "sun/sun_report.h"

#include "common/numbers.h"
#include "sun/date_time.h"
#include "sun/daylight.h"
#include "sun/sun_position.h"

#include <cmath>
#include <cstdio>

namespace korvane {

namespace {

// Whole hundredths of an azimuth, taken first modulo 360 (exactly, by fmod) so
// that no value overflows the count.
long long hundredthsOf(long double x) { return static_cast<long long>(roundHalfEven(std::fmod(x, 360.0L) * 100.0L)); }

// The line that says why the table is not the plain sunrise-to-sunset one,
// when it is not; none for an ordinary day.
std::optional<std::string> daylightNote(const ReportInputs &in) {
  // With neither event, visibility picks the wording. In polar night this note is the only line
  // before the empty table.
  if (!in.sunrise && !in.sunset) {
    switch (in.visibility) {
    case SunVisibility::PolarDay:
      return "No sunrise or sunset on this day: polar day, the sun stays above the horizon";
    case SunVisibility::PolarNight:
      return "The sun does not rise on this day.";
    case SunVisibility::RisesAndSets:
      return "No sunrise or sunset on this day";
    }
  }
  // Only one event is missing here, so inDaylight fills the open end of the day.
  if (!in.sunrise)
    return "No sunrise on this day: the table starts at 0:00";
  if (!in.sunset)
    return "No sunset on this day: the table ends at 23:59";
  return std::nullopt;
}

std::string twoDigits(int m) { return (m < 10 ? "0" : "") + std::to_string(m); }

void addSunTable(const ReportInputs &in, long double satelliteAzimuth, std::vector<std::string> &lines) {
  if (auto note = daylightNote(in))
    lines.push_back(*note);
  const Daylight daylight{in.visibility, in.sunrise, in.sunset};
  const double day = in.date.day().days();
  const char sep = in.decimalSeparator;
  for (int h = 0; h < 24; ++h) {
    for (int m = 0; m < 60; ++m) {
      // Each minute is taken at second 0 and added to the day's start, so the sun's position is
      // computed for that local date-time.
      const double minute = timeValue(h, m, 0);
      if (!inDaylight(minute, daylight))
        continue;
      const long double a = sunAzimuth(day + minute, in.site, in.zoneHours);
      const long double d = sunSatelliteDifference(a, satelliteAzimuth);
      lines.push_back("Time: " + std::to_string(h) + ":" + twoDigits(m) +
                      " Sun: " + numberText(roundHundredths(a), sep) + " o   Sat-Sun= " + numberText(d, sep) + " o");
    }
  }
}

void addTransits(const ReportInputs &in, std::vector<std::string> &lines) {
  if (!in.transits)
    return;
  lines.push_back(" ");
  lines.push_back("Sun behind the satellite ");
  if (in.satelliteBelowHorizon)
    lines.push_back("none: the satellite is below the horizon at this site");
  else if (in.transits->empty())
    lines.push_back("none within 2 degrees in the next 12 months");
  for (const SunTransit &t : *in.transits)
    lines.push_back(sunTransitText(t, in.decimalSeparator) + " o");
}

} // namespace

// The separation is rounded to hundredths before %.2f, so the printed digits match the rounding
// used elsewhere in the report.
std::string sunTransitText(const SunTransit &t, char decimalSeparator) {
  const CivilDateTime when = civilDateTime(t.minute);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d  %.2f", when.date.year, when.date.month, when.date.day,
                when.time.hour, when.time.minute, static_cast<double>(roundHundredths(t.separation)));
  std::string out = text;
  // The date and time use '-' and ':', so the last '.' is always the decimal point of the
  // separation.
  if (const auto dot = out.rfind('.'); dot != std::string::npos)
    out[dot] = decimalSeparator;
  return out;
}

// Working on integer hundredths makes equal rounded azimuths give exactly 0. For example, sun
// 10.004 gives 1000 and satellite 350 gives 35000; -34000 % 36000 is -34000, adding 36000 gives
// 2000, which is 20.00.
long double sunSatelliteDifference(long double sunAzimuth, long double satelliteAzimuth) {
  long long d = (hundredthsOf(sunAzimuth) - hundredthsOf(satelliteAzimuth)) % 36000;
  // C++ % keeps the sign of the dividend, and a negative azimuth stays negative after fmod, so
  // this step moves the result into [0, 36000).
  if (d < 0)
    d += 36000;
  return static_cast<long double>(d) / 100.0L;
}

SunReport buildSunReport(const ReportInputs &in) {
  SunReport report;
  auto &lines = report.lines;
  lines.push_back(in.title + in.version);
  lines.push_back(in.webAddress);
  // Without a selected row, the report holds only the title and web-address lines.
  if (!in.satellite)
    return report;
  const ReportSatellite &sat = *in.satellite;

  lines.push_back(" ");
  lines.push_back("Date:  " + in.dateText);
  if (!in.zoneText.empty())
    lines.push_back("Time zone: " + in.zoneText);
  lines.push_back("Satellite: " + sat.name + " " + sat.wholeDegrees + "." + sat.tenths + sat.hemisphere);
  lines.push_back(" ");
  lines.push_back("Azimuth: " + sat.azimuth);
  lines.push_back("Azimuth=Sun at : " + sat.sunAtAzimuth);
  lines.push_back("Elevation: " + sat.elevation + (sat.plumbMm ? " (" + *sat.plumbMm + " mm)" : " (no dish size)"));
  lines.push_back("Converter: " + sat.converterRotation);
  lines.push_back(" ");
  lines.push_back("Transponders ");
  for (const ReportTransponder &t : in.transponders)
    lines.push_back("FR:" + t.frequency + " SR:" + t.symbolRate + " POL:" + t.polarization + " LEV:" + t.level +
                    " QUAL:" + t.quality);
  lines.push_back(" ");
  lines.push_back("Sun table ");

  long double satelliteAzimuth = sat.azimuthDegrees.value_or(0);
  // A numeric azimuth from the caller takes priority over reading the shown text. The finiteness
  // test also rejects a text that parses to infinity or NaN.
  const bool read = sat.azimuthDegrees || parseNumber(sat.azimuth, satelliteAzimuth, in.decimalSeparator);
  if (!read || !std::isfinite(satelliteAzimuth)) {
    report.error = "The satellite's azimuth \"" + sat.azimuth + "\" is not a number; the sun table is left out.";
  } else {
    addSunTable(in, satelliteAzimuth, lines);
  }
  // This runs even when the table was skipped, so transits still appear after an error.
  addTransits(in, lines);
  return report;
}

} // namespace korvane
