#include "sun/sun_report.h"

#include "common/numbers.h"
#include "sun/date_time.h"
#include "sun/sun_position.h"

#include <cmath>
#include <cstdio>

namespace korvane {

namespace {

constexpr long long kMillisecondsPerDay = 86400000LL;
constexpr long long kMillisecondsPerMinute = 60000LL;

// Whole hundredths of an azimuth, taken first modulo 360 (exactly, by fmod) so
// that no value overflows the count.
long long hundredthsOf(long double x) { return static_cast<long long>(roundHalfEven(std::fmod(x, 360.0L) * 100.0L)); }

// The clock time of a local date-time in whole milliseconds after midnight; a
// time that rounds to 24:00 is the next midnight, 0.
long long clockMilliseconds(double x) {
  long long ms = std::llround(timeOfDay(x) * static_cast<double>(kMillisecondsPerDay));
  return ms >= kMillisecondsPerDay ? ms - kMillisecondsPerDay : ms;
}

// Which minutes of the day get a table line.
struct Daylight {
  std::optional<long long> afterMs;  // the minute starts strictly after sunrise
  std::optional<long long> beforeMs; // the minute starts strictly before sunset
  bool none = false;                 // no minute at all (polar night)

  bool contains(long long ms) const {
    if (none)
      return false;
    if (afterMs && beforeMs && *afterMs > *beforeMs)
      return ms > *afterMs || ms < *beforeMs; // daylight across the local midnight
    return (!afterMs || ms > *afterMs) && (!beforeMs || ms < *beforeMs);
  }
};

// The daylight of the day, and the line that says why the table is not the
// plain sunrise-to-sunset one, when it is not.
Daylight daylightOf(const ReportInputs &in, std::vector<std::string> &lines) {
  Daylight d;
  if (in.sunrise)
    d.afterMs = clockMilliseconds(*in.sunrise);
  if (in.sunset)
    d.beforeMs = clockMilliseconds(*in.sunset);
  if (!in.sunrise && !in.sunset) {
    switch (in.visibility) {
    case SunVisibility::PolarDay:
      lines.push_back("No sunrise or sunset on this day: polar day, the sun stays above the horizon");
      break;
    case SunVisibility::PolarNight:
      lines.push_back("No sunrise or sunset on this day: polar night, the sun stays below the horizon");
      d.none = true;
      break;
    case SunVisibility::RisesAndSets:
      lines.push_back("No sunrise or sunset on this day");
      d.none = true;
      break;
    }
  } else if (!in.sunrise) {
    lines.push_back("No sunrise on this day: the table starts at 0:00");
  } else if (!in.sunset) {
    lines.push_back("No sunset on this day: the table ends at 23:59");
  }
  return d;
}

std::string twoDigits(int m) { return (m < 10 ? "0" : "") + std::to_string(m); }

void addSunTable(const ReportInputs &in, long double satelliteAzimuth, std::vector<std::string> &lines) {
  const Daylight daylight = daylightOf(in, lines);
  if (daylight.none)
    return;
  const double day = wholeDay(in.date);
  const char sep = in.decimalSeparator;
  for (int h = 0; h < 24; ++h) {
    for (int m = 0; m < 60; ++m) {
      if (!daylight.contains((h * 60LL + m) * kMillisecondsPerMinute))
        continue;
      const long double a = SunAzimuth(day + timeValue(h, m, 0), in.site, in.zoneHours);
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

std::string sunTransitText(const SunTransit &t, char decimalSeparator) {
  const CivilDateTime when = civilDateTime(t.minute);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d  %.2f", when.date.year, when.date.month, when.date.day,
                when.time.hour, when.time.minute, static_cast<double>(roundHundredths(t.separation)));
  std::string out = text;
  if (const auto dot = out.rfind('.'); dot != std::string::npos)
    out[dot] = decimalSeparator;
  return out;
}

long double sunSatelliteDifference(long double sunAzimuth, long double satelliteAzimuth) {
  long long d = (hundredthsOf(sunAzimuth) - hundredthsOf(satelliteAzimuth)) % 36000;
  if (d < 0)
    d += 36000;
  return static_cast<long double>(d) / 100.0L;
}

SunReport buildSunReport(const ReportInputs &in) {
  SunReport report;
  auto &lines = report.lines;
  lines.push_back(std::string(kReportTitle) + in.version);
  lines.push_back(in.webAddress);
  if (!in.satellite)
    return report;
  const ReportSatellite &sat = *in.satellite;

  lines.push_back(" ");
  lines.push_back("Date:  " + in.dateText);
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

  long double satelliteAzimuth = 0;
  if (!parseNumber(sat.azimuth, satelliteAzimuth, in.decimalSeparator) || !std::isfinite(satelliteAzimuth)) {
    report.error = "The satellite's azimuth \"" + sat.azimuth + "\" is not a number; the sun table is left out.";
  } else {
    addSunTable(in, satelliteAzimuth, lines);
  }
  addTransits(in, lines);
  return report;
}

} // namespace korvane
