#pragma once
// The window's stored settings read and repaired by one set of rules, for
// both front ends: the window restores its fields from them (and writes the
// repairs back), korvane works on the same values without writing anything.

#include "platform/settings_store.h"
#include "sun/site_entry.h"
#include "sun/site_zone.h"
#include "tuner/stored_tuner.h"
#include "tuner/stored_wiring.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The stored site: `site` with every value the fields would refuse replaced
// (normaliseStoredSite) and every missing one its default.
struct StoredSiteRead {
  StoredSite site;
  StoredSite asStored;              // the values as found, defaults for the missing ones
  std::vector<std::string> missing; // names of the values not stored
  std::vector<std::string> replaced; // names of the values stored out of range
  bool anyStored() const { return missing.size() < 6; }
};
StoredSiteRead readStoredSite(SettingsStore &store);
// Writes the repaired and the missing values of `read` back.
void writeBackStoredSite(SettingsStore &store, const StoredSiteRead &read);

// Stores the site as the fields hold it: each of the six values rounded to
// a whole number (halves to even) as the fields store themselves, and
// written only where it differs from the stored one.
void storeSite(SettingsStore &store, const SiteFields &site);

// The stored zone; nothing when the settings keep none (a file of an earlier
// version) or name a zone the tz database does not know: the zone in force at
// the site then holds.
std::optional<SiteZone> readStoredZone(SettingsStore &store);
void storeZone(SettingsStore &store, const SiteZone &zone);

// The Tuner tab's settings and the dish's wiring, each value the tab would
// not take replaced by its default.
StoredTuner readStoredTuner(SettingsStore &store);
StoredWiring readStoredWiring(SettingsStore &store);
// Writes the values that differ from the stored ones; `skip` names values
// to leave as stored (a field that holds no number).
void writeStoredTuner(SettingsStore &store, const StoredTuner &tuner, const std::vector<int StoredTuner::*> &skip = {});
void writeStoredWiring(SettingsStore &store, const StoredWiring &wiring);

} // namespace korvane
