#include "cli/stored_site.h"

#include <cstdlib>

namespace korvane::cli {
namespace {

// One coordinate of the stored site and where it goes on the command.
struct CoordinateSlot {
  const char *what; // "latitude"
  const char *option;
  const char *names[3]; // its stored values: degrees, minutes, hemisphere
  int StoredSite::*degrees;
  int StoredSite::*minutes;
  int StoredSite::*hemisphere;
  char positive, negative;
  double *fieldDegrees;
  double *fieldMinutes;
  bool *fieldNegative;
};

// 56:46N, 37:08E.
std::string coordinateText(int degrees, int minutes, bool negative, const CoordinateSlot &s) {
  std::string m = std::to_string(minutes);
  if (minutes >= 0 && minutes < 10)
    m = "0" + m;
  return std::to_string(degrees) + ":" + m + (negative ? s.negative : s.positive);
}

bool listed(const std::vector<std::string> &names, const char *name) {
  for (const std::string &n : names)
    if (n == name)
      return true;
  return false;
}

// The coordinate's size in degrees as stored (a negative degree value
// counts as the other hemisphere, as the window reads it).
double magnitude(const StoredSite &site, const CoordinateSlot &s) {
  return std::abs(site.*s.degrees) + (site.*s.minutes) / 60.0;
}

} // namespace

std::vector<std::string> applyStoredSite(ParsedCommand &cmd, const StoredSiteRead &stored) {
  SiteFields &f = cmd.site;
  const CoordinateSlot slots[] = {
      {"latitude", "--lat", {"lat", "latm", "n"}, &StoredSite::lat, &StoredSite::latm, &StoredSite::n, 'N', 'S',
       &f.latitudeDegrees, &f.latitudeMinutes, &f.south},
      {"longitude", "--lon", {"lon", "lonm", "e"}, &StoredSite::lon, &StoredSite::lonm, &StoredSite::e, 'E', 'W',
       &f.longitudeDegrees, &f.longitudeMinutes, &f.west},
  };
  const bool given[] = {cmd.latitudeGiven, cmd.longitudeGiven};
  std::vector<std::string> notes;
  std::vector<const CoordinateSlot *> unstored;
  for (int i = 0; i < 2; ++i) {
    const CoordinateSlot &s = slots[i];
    if (given[i])
      continue;
    const StoredSite &site = stored.site;
    *s.fieldDegrees = site.*s.degrees;
    *s.fieldMinutes = site.*s.minutes;
    *s.fieldNegative = site.*s.hemisphere == 1;
    if (listed(stored.missing, s.names[0]) && listed(stored.missing, s.names[1]) &&
        listed(stored.missing, s.names[2])) {
      unstored.push_back(&s);
      continue;
    }
    if (magnitude(stored.asStored, s) != magnitude(site, s)) {
      const StoredSite &was = stored.asStored;
      const bool wasNegative = (was.*s.hemisphere == 1) != (was.*s.degrees < 0);
      notes.push_back("the stored " + std::string(s.what) + " " +
                      coordinateText(std::abs(was.*s.degrees), was.*s.minutes, wasNegative, s) +
                      " lies outside its range: using " +
                      coordinateText(site.*s.degrees, site.*s.minutes, site.*s.hemisphere == 1, s) +
                      ", as the window does (" + s.option + " gives another)");
    }
  }
  const auto text = [&](const CoordinateSlot &s) {
    return coordinateText(static_cast<int>(*s.fieldDegrees), static_cast<int>(*s.fieldMinutes), *s.fieldNegative, s);
  };
  if (unstored.size() == 2)
    notes.push_back("the window stores no site: using " + text(slots[0]) + " " + text(slots[1]) +
                    " (--lat and --lon give another)");
  else if (unstored.size() == 1)
    notes.push_back("the window stores no " + std::string(unstored[0]->what) + ": using " + text(*unstored[0]) +
                    " (" + unstored[0]->option + " gives another)");
  return notes;
}

} // namespace korvane::cli
