#pragma once
// The behaviours the program keeps only because stored files, printed sheets
// and installers' habits rely on them, though a fresh design would choose
// otherwise. Each entry says what is kept, why, and where it lives; a test in
// tests/core/jobs/test_compatibility.cpp shows each one on the code that does
// it, so changing one is a decision, never an accident.

#include <array>
#include <string_view>

namespace korvane {

enum class Compatibility {
  AzimuthBySelector,
  LatitudeDegreesFold,
  ZoneToQuarterHour,
  UnknownPolarizationKeepsChoice,
  AntimeridianIsEast,
  HundredthsTiesToEven,
};

struct CompatibilityEntry {
  Compatibility id;
  std::string_view behaviour; // what the program does
  std::string_view reason;    // why it is kept
  std::string_view where;     // the function that does it
};

inline constexpr std::array<CompatibilityEntry, 6> kCompatibilityTable{{
    {Compatibility::AzimuthBySelector,
     "The latitude's hemisphere selector, not the sign of the latitude, chooses how the azimuth is "
     "counted: from north through east (0 to 360) under N, from north, negative to the west (-90 to "
     "90) under S.",
     "Installers south of the equator read their azimuths that way from printed sheets, and the "
     "installation sheet and the report keep the form.",
     "satAzimuth (geometry/look_angles)"},
    {Compatibility::LatitudeDegreesFold,
     "In the sun-time component a latitude above 90 degrees loses 90 until it fits (91 -> 1) and a "
     "longitude above 180 loses 180; the words keep their low 16 bits.",
     "The sun times follow the site fields as stored; the fields themselves refuse such values, so "
     "only an old settings file can reach it.",
     "AngleValue::withDegrees (sun/angle.h)"},
    {Compatibility::ZoneToQuarterHour,
     "The zone field counts as the nearest quarter hour (ties to even) and only -12 to +14 hours.",
     "Stored zone fields and the report's times rely on it; every zone the world's clocks keep is a "
     "quarter hour.",
     "zoneFromField (sun/clock_fields)"},
    {Compatibility::UnknownPolarizationKeepsChoice,
     "Selecting a transponder row whose polarization is not V, H, R or L leaves the polarization "
     "choice as it was.",
     "Hand-written transponder files carry other letters; the row still tunes with what the user "
     "chose.",
     "selectTransponderRow (tuner/transponder)"},
    {Compatibility::AntimeridianIsEast,
     "180.0 W is written as 180.0E, in texts and in the four-digit code 1800 that names the "
     "satellite's transponder file.",
     "Transponder files named 1800 exist in users' folders; both are the same place.",
     "positionText (tuner/transponder_lists)"},
    {Compatibility::HundredthsTiesToEven,
     "Angles in the list and on the sheet are rounded to hundredths with ties to even.",
     "Printed sheets and the report are compared against each other by installers; the rounding "
     "must give the same digits everywhere.",
     "roundHundredths (common/numbers)"},
}};

// The entry for an id.
constexpr const CompatibilityEntry &compatibilityEntry(Compatibility id) {
  for (const auto &e : kCompatibilityTable)
    if (e.id == id)
      return e;
  return kCompatibilityTable[0];
}

} // namespace korvane
