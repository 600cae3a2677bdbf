#include "printout/sheet_content.h"

#include "common/numbers.h"
#include "geometry/skew_sense.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/magnetic_model.h"
#include "sun/sun_report.h"

#include <cmath>
#include <cstdio>

namespace korvane {
namespace {

constexpr const char *kDegree = "\u00b0";

std::string degrees(long double value, char separator) {
  return numberText(roundHundredths(value), separator) + kDegree;
}


std::string declinationText(double declination, char separator) {
  const long double rounded = roundHundredths(declination);
  const std::string amount = numberText(std::fabs(rounded), separator) + kDegree;
  if (rounded == 0)
    return amount;
  return amount + (rounded > 0 ? " E" : " W");
}

// The compass bearing of the satellite's true azimuth, or why the sheet
// gives none: outside the magnetic model's years, at a pole, or where the
// model itself says a compass cannot be trusted (near the magnetic poles,
// where the field's horizontal part is weak).
std::string compassBearingText(const SheetInputs &in, double azimuth) {
  const char sep = in.separator;
  if (!in.declination)
    return magneticModelCoversLatitude(siteLocation(in.site).LatitudeNorth)
               ? "none: the magnetic model covers the years 2025 to 2029"
               : "none: the magnetic model does not cover the poles; set the dish by the true azimuth";
  const CompassZone zone = in.horizontalIntensity ? compassZone(*in.horizontalIntensity) : CompassZone::Usable;
  if (zone != CompassZone::Usable) {
    const bool blackout = zone == CompassZone::Blackout;
    // Whole nT, cut down, so that the value stays under the zone's bound.
    const std::string field = "the horizontal field is " + numberText(std::floor(*in.horizontalIntensity), sep) +
                              " nT, under " +
                              numberText(blackout ? kCompassBlackoutBelowNt : kCompassCautionBelowNt, sep) +
                              " nT, the magnetic model's " + (blackout ? "blackout" : "caution") + " zone";
    return std::string("none: a compass is ") + (blackout ? "useless" : "unreliable") +
           " this near the magnetic pole (" + field + "); set the dish by the true azimuth";
  }
  return numberText(*magneticAzimuth(azimuth, in.declination), sep) + kDegree + " (declination " +
         declinationText(*in.declination, sep) + ")";
}

// Sunrise or sunset: its time and azimuth, or why there is none.
std::string sunEventText(const std::optional<double> &time, const std::optional<double> &azimuth,
                         SunVisibility visibility, char separator) {
  if (time && azimuth)
    return timeFieldText(*time) + ", azimuth " + degrees(*azimuth, separator);
  if (visibility == SunVisibility::PolarDay)
    return "polar day: the sun stays up all day";
  if (visibility == SunVisibility::PolarNight)
    return "polar night: the sun stays below the horizon";
  return "none";
}

} // namespace

SheetInputs sheetInputs(const SiteMoment &moment, const SatelliteEntry &row, double widthMm, double heightMm,
                        std::optional<OffsetDish> dish, std::optional<std::vector<SunTransit>> transits) {
  const SiteSun &sun = moment.sun();
  SheetInputs in;
  in.row = row;
  in.site = moment.input().site;
  in.date = moment.input().date;
  in.localTimeOfDay = moment.input().localTimeOfDay;
  in.zoneHours = moment.result().zone;
  in.widthMm = widthMm;
  in.heightMm = heightMm;
  in.dish = dish;
  in.declination = sun.declination;
  if (sun.declination)
    in.horizontalIntensity = magneticHorizontalIntensity(moment.result().site, moment.result().localDateTime);
  in.sunrise = sun.sunrise;
  in.sunset = sun.sunset;
  if (sun.sunriseAzimuth)
    in.sunriseAzimuth = static_cast<double>(*sun.sunriseAzimuth);
  if (sun.sunsetAzimuth)
    in.sunsetAzimuth = static_cast<double>(*sun.sunsetAzimuth);
  in.visibility = sun.visibility;
  in.sunAzimuth = static_cast<double>(sun.azimuth);
  in.transits = std::move(transits);
  in.separator = moment.input().separator;
  return in;
}

std::optional<std::string> noSheetReason(const SatelliteEntry &row, const std::string &named, char separator) {
  if (row.angles.elevation > 0)
    return std::nullopt;
  return named + " is below the horizon here (elevation " + row.cell(kElevationCell, separator) + kDegree +
         "): no sheet to make";
}

InstallationSheet installationSheet(const SheetInputs &in) {
  const char sep = in.separator;
  const SatelliteEntry &row = in.row;
  InstallationSheet sheet;
  sheet.caption.title = "Installation sheet";
  sheet.caption.satellite = satelliteCaptionText(row);
  sheet.caption.site = siteCaptionText(in.site, sep);
  sheet.caption.moment = momentCaptionText(in.date, in.localTimeOfDay, in.zoneHours);

  const long double azimuth = row.angles.azimuth;
  const long double elevation = row.angles.elevation;
  const long double rotation = row.angles.rotation;
  sheet.satelliteAzimuth = static_cast<double>(azimuth);
  sheet.sunriseAzimuth = in.sunriseAzimuth;
  sheet.sunsetAzimuth = in.sunsetAzimuth;
  sheet.sunAzimuth = in.sunAzimuth;
  sheet.satSunDifference = static_cast<double>(satSunDifference(in.sunAzimuth, azimuth));

  auto &numbers = sheet.numbers;
  numbers.push_back({"Azimuth (true north)", row.cell(kAzimuthCell, sep) + kDegree});
  numbers.push_back({"Compass bearing (magnetic north)", compassBearingText(in, static_cast<double>(azimuth))});
  numbers.push_back({"Elevation", row.cell(kElevationCell, sep) + kDegree +
                                      (elevation > 0 ? "" : ": the satellite is below the horizon here")});
  const SkewSense turn = skewSense(static_cast<double>(rotation));
  numbers.push_back(
      {"LNB rotation", row.cell(kRotationCell, sep) + kDegree +
                           (turn == SkewSense::None ? std::string(": no turn")
                                                    : ": turn " + std::string(skewSenseText(turn)) +
                                                          ", seen from behind the dish facing the satellite")});
  numbers.push_back({"Dish (W x H)", numberText(roundHalfEven(in.widthMm), sep) + " x " +
                                         numberText(roundHalfEven(in.heightMm), sep) + " mm"});
  if (in.dish) {
    const OffsetDish &dish = *in.dish;
    numbers.push_back({"Offset angle", degrees(dish.offsetAngle, sep)});
    const long double tilt = roundHundredths(dish.tilt);
    numbers.push_back({"Face tilt L", degrees(tilt, sep) + (tilt > 0   ? ": the face leans back (looks up)"
                                                            : tilt < 0 ? ": the face leans forward (looks down)"
                                                                       : ": the face stands vertical")});
    const long plumb = dish.plumbWholeMm;
    const std::string amount = std::to_string(std::labs(plumb)) + " mm";
    numbers.push_back({"Plumb measure X", std::to_string(plumb) + " mm" +
                                              (plumb == 0 ? std::string(": the bottom rim is plumb below the top rim")
                                                          : ": the bottom rim stands " + amount +
                                                                (plumb > 0 ? " in front of" : " behind") +
                                                                " a plumb line hung from the top rim")});
  } else {
    numbers.push_back({"Offset angle", "needs the dish's width and height"});
  }
  numbers.push_back({"Sun at the satellite's azimuth",
                     row.angles.sunMinute ? row.cell(kSunTimeCell, sep) + " " + zoneCaptionText(in.zoneHours)
                                          : std::string("not on this day")});
  numbers.push_back({"Sunrise", sunEventText(in.sunrise, in.sunriseAzimuth, in.visibility, sep)});
  numbers.push_back({"Sunset", sunEventText(in.sunset, in.sunsetAzimuth, in.visibility, sep)});
  numbers.push_back({"Sun at " + timeFieldText(in.localTimeOfDay), "azimuth " + degrees(in.sunAzimuth, sep) +
                                                                   "; the sun's azimuth less the satellite's " +
                                                                   degrees(sheet.satSunDifference, sep)});

  sheet.transitHeading = "The sun behind the satellite (next 12 months)";
  if (!in.transits)
    sheet.transitLines.push_back("none: the satellite is below the horizon at this site");
  else if (in.transits->empty())
    sheet.transitLines.push_back("none within 2 degrees in the next 12 months");
  else
    for (const SunTransit &t : *in.transits)
      sheet.transitLines.push_back(sunTransitText(t, sep) + kDegree);
  return sheet;
}

} // namespace korvane
