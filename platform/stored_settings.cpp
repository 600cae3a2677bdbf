/*
 * Tables of member pointers tie each name in the settings table's tuner and wiring parts to a
 * field of StoredTuner or StoredWiring, and compile-time checks keep their counts and defaults in
 * step with that table. Readers load each stored integer into a default-built struct, leaving
 * missing names at their defaults, then pass it through the matching normalise function. The site
 * reader also records which names were missing or altered by normalising, so writeBackStoredSite
 * writes just those. Writers read each value first and write only where it differs. The zone is
 * stored as a name or, when the name is empty, as a minute offset limited to UTC-12 to UTC+14.
 */
#include "platform/stored_settings.h"

#include "common/numbers.h"
#include "common/settings_table.h"
#include "platform/time_zones.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <iterator>

namespace korvane {
namespace {

// The value of each name of the settings table's Tuner part, in its order.
constexpr int StoredTuner::*kTunerValues[] = {
    &StoredTuner::frequencyMhz, &StoredTuner::symbolRateKsps, &StoredTuner::polarization, &StoredTuner::lnbType,
    &StoredTuner::lof1Khz,      &StoredTuner::switchKhz,      &StoredTuner::lof2Khz,      &StoredTuner::lnbPower,
    &StoredTuner::diseqc,       &StoredTuner::port,           &StoredTuner::sound,        &StoredTuner::soundSource,
};
// Adding a name to the table's Tuner part without a field here stops the build.
static_assert(std::size(kTunerValues) == kTunerSettings.size());

// Compares StoredTuner's default member initialisers with the table's defaults at compile time, so
// the two cannot drift apart.
constexpr bool defaultsAgree() {
  constexpr StoredTuner defaults;
  for (std::size_t i = 0; i < kTunerSettings.size(); ++i)
    if (defaults.*kTunerValues[i] != kTunerSettings[i].defaultValue)
      return false;
  return true;
}
static_assert(defaultsAgree(), "the settings table and StoredTuner differ in a default");

// The value of each name of the settings table's wiring part, in its order.
constexpr int StoredWiring::*kWiringValues[] = {
    &StoredWiring::diseqc11,      &StoredWiring::uncommitted,      &StoredWiring::burst,
    &StoredWiring::singleCable,   &StoredWiring::userBand,         &StoredWiring::userBandMhz,
    &StoredWiring::userBandPin,   &StoredWiring::userBandPosition, &StoredWiring::motor,
    &StoredWiring::motorPosition, &StoredWiring::motorSteps,       &StoredWiring::motorLimit,
    &StoredWiring::motorRate13,   &StoredWiring::motorRate18,
};
static_assert(std::size(kWiringValues) == kWiringSettings.size());

constexpr bool wiringDefaultsAgree() {
  constexpr StoredWiring defaults;
  for (std::size_t i = 0; i < kWiringSettings.size(); ++i)
    if (defaults.*kWiringValues[i] != kWiringSettings[i].defaultValue)
      return false;
  return true;
}
static_assert(wiringDefaultsAgree(), "the settings table and StoredWiring differ in a default");

// The site's six values, by their names in the settings table.
struct SiteValue {
  const char *name;
  int StoredSite::*field;
};
// This order is the order in which names appear in `missing` and `replaced`.
constexpr SiteValue kSiteValues[] = {{"lat", &StoredSite::lat}, {"latm", &StoredSite::latm}, {"n", &StoredSite::n},
                                     {"lon", &StoredSite::lon}, {"lonm", &StoredSite::lonm}, {"e", &StoredSite::e}};

// The offsets clocks keep lie within UTC-12 to UTC+14.
constexpr int kLeastZoneMinutes = -12 * 60;
constexpr int kMostZoneMinutes = 14 * 60;

} // namespace

StoredSiteRead readStoredSite(SettingsStore &store) {
  StoredSiteRead read;
  for (const SiteValue &v : kSiteValues) {
    if (const auto stored = store.readInt(v.name))
      read.asStored.*v.field = *stored;
    else
      read.missing.emplace_back(v.name);
  }
  // Normalising works from asStored, where each missing name already holds the struct's default.
  read.site = normaliseStoredSite(read.asStored);
  // A missing name whose default the normalising alters lands in both lists; writeBackStoredSite
  // writes it once either way.
  for (const SiteValue &v : kSiteValues)
    if (read.site.*v.field != read.asStored.*v.field)
      read.replaced.emplace_back(v.name);
  return read;
}

void writeBackStoredSite(SettingsStore &store, const StoredSiteRead &read) {
  for (const SiteValue &v : kSiteValues) {
    const bool missing = std::find(read.missing.begin(), read.missing.end(), v.name) != read.missing.end();
    const bool replaced = std::find(read.replaced.begin(), read.replaced.end(), v.name) != read.replaced.end();
    if (missing || replaced)
      store.writeInt(v.name, read.site.*v.field);
  }
}

void storeSite(SettingsStore &store, const SiteFields &site) {
  // Beyond the 32-bit range the nearest end of it is stored, never an
  // undefined conversion.
  auto whole = [](double v) {
    constexpr long double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr long double highest = std::numeric_limits<std::int32_t>::max();
    // Halves go to even before clamping: 2.5 gives 2, 3.5 gives 4, and 3e10 gives 2147483647.
    return static_cast<int>(std::clamp(roundHalfEven(v), lowest, highest));
  };
  // The south and west flags are stored in n and e as 1 or 0.
  const StoredSite shown{whole(site.latitudeDegrees),  whole(site.latitudeMinutes),  site.south ? 1 : 0,
                         whole(site.longitudeDegrees), whole(site.longitudeMinutes), site.west ? 1 : 0};
  for (const SiteValue &v : kSiteValues)
    if (store.readInt(v.name) != shown.*v.field)
      store.writeInt(v.name, shown.*v.field);
}

std::optional<SiteZone> readStoredZone(SettingsStore &store) {
  const std::optional<std::string> name = store.readText(kZoneNameSetting);
  if (!name)
    return std::nullopt;
  // A name the tz database does not know (a file from a computer with a newer
  // database, or edited by hand) cannot give times: the zone in force at the
  // site holds instead.
  if (!name->empty())
    return isKnownTimeZone(*name) ? std::optional<SiteZone>(SiteZone::named(*name)) : std::nullopt;
  const std::optional<int32_t> minutes = store.readInt(kZoneMinutesSetting);
  // The bounds are -720 and 840 minutes; for example, 900 (UTC+15) gives nothing.
  if (!minutes || *minutes < kLeastZoneMinutes || *minutes > kMostZoneMinutes)
    return std::nullopt; // no usable offset: the zone in force at the site
  return SiteZone::byHand(*minutes);
}

void storeZone(SettingsStore &store, const SiteZone &zone) {
  if (store.readText(kZoneNameSetting) != zone.name)
    store.writeText(kZoneNameSetting, zone.name);
  // The offset is written only for a zone set by hand; a named zone leaves any stored offset as it
  // was.
  if (zone.setByHand() && store.readInt(kZoneMinutesSetting) != zone.offsetMinutes)
    store.writeInt(kZoneMinutesSetting, zone.offsetMinutes);
}

StoredTuner readStoredTuner(SettingsStore &store) {
  StoredTuner read;
  for (std::size_t i = 0; i < kTunerSettings.size(); ++i)
    if (const auto v = store.readInt(kTunerSettings[i].name))
      read.*kTunerValues[i] = *v;
  // Names absent from the store keep the struct's defaults before normalising.
  return normaliseStoredTuner(read);
}

StoredWiring readStoredWiring(SettingsStore &store) {
  StoredWiring read;
  for (std::size_t i = 0; i < kWiringSettings.size(); ++i)
    if (const auto v = store.readInt(kWiringSettings[i].name))
      read.*kWiringValues[i] = *v;
  return normaliseStoredWiring(read);
}

void writeStoredTuner(SettingsStore &store, const StoredTuner &tuner, const std::vector<int StoredTuner::*> &skip) {
  for (std::size_t i = 0; i < kTunerSettings.size(); ++i) {
    // Skipped values are matched by member pointer and keep whatever is stored, even nothing.
    if (std::find(skip.begin(), skip.end(), kTunerValues[i]) != skip.end())
      continue;
    const int value = tuner.*kTunerValues[i];
    // A value not yet stored compares unequal to any integer, so it is written.
    if (store.readInt(kTunerSettings[i].name) != value)
      store.writeInt(kTunerSettings[i].name, value);
  }
}

void writeStoredWiring(SettingsStore &store, const StoredWiring &wiring) {
  for (std::size_t i = 0; i < kWiringSettings.size(); ++i) {
    const int value = wiring.*kWiringValues[i];
    if (store.readInt(kWiringSettings[i].name) != value)
      store.writeInt(kWiringSettings[i].name, value);
  }
}

} // namespace korvane
