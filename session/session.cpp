#include "session/session.h"

#include "platform/time_zones.h"
#include "sun/clock_fields.h"

#include <cmath>

namespace korvane {

Session::Session(QObject *parent) : QObject(parent) {
  // The clock fields' design moment: 17 March 2009, 12:43:30 in zone 0.
  clock_.date = DateTime::fromCivil(2009, 3, 17);
  clock_.utcTimeOfDay = clock_.localTimeOfDay = timeValue(12, 43, 30);
}

double Session::zoneHours() const { return zoneFromField(clock_.zoneField); }

std::string Session::zoneText() const { return zoneLabel(zone_, std::lround(zoneHours() * 3600)); }

DateTime Session::instant() const {
  return DateTime::fromDays(observationMoment(clock_.date, clock_.localTimeOfDay).days() - appliedZone_ / 24.0);
}

RecalculationInput Session::input() const {
  RecalculationInput in;
  in.site = site_;
  in.date = clock_.date;
  in.localTimeOfDay = clock_.localTimeOfDay;
  in.zoneField = clock_.zoneField;
  in.separator = separator_;
  return in;
}

void Session::start() {
  started_ = true;
  changedNow();
}

void Session::changedNow() {
  if (depth_ > 0)
    pending_ = true;
  else
    announce();
}

void Session::announce() {
  if (started_)
    moment_.recalculate(input());
  emit changed();
}

void Session::applyZone(const SiteZone &zone) {
  const DateTime shown = instant();
  zone_ = zone;
  showInstant(shown, source_);
}

void Session::moveSite(const SiteFields &site) {
  change([&] {
    site_ = site;
    const SiteLocation at = siteLocation(site_);
    applyZone(zoneInForceAt(at.LatitudeNorth, at.LongitudeEast));
    changedNow();
  });
}

void Session::restoreSite(const SiteFields &site, const std::optional<SiteZone> &zone) {
  site_ = site;
  const SiteLocation at = siteLocation(site_);
  zone_ = zone ? *zone : zoneInForceAt(at.LatitudeNorth, at.LongitudeEast);
  changedNow();
}

void Session::setZoneByHand(long double hours) {
  const double z = zoneFromField(hours);
  const SiteZone byHand = SiteZone::byHand(static_cast<int>(std::lround(z * 60)));
  clock_.zoneField = hours;
  // A value of the same quarter hour (3 to 3.1) changes nothing.
  if (byHand == zone_ && z == appliedZone_)
    return;
  zone_ = byHand;
  if (z != appliedZone_) {
    appliedZone_ = z;
    clock_.localTimeOfDay = localTimeFromUtc(clock_.utcTimeOfDay, z);
  }
  changedNow();
}

void Session::showInstant(DateTime utc, MomentSource source) {
  source_ = source;
  // A zone beyond the clocks' range (none the tz database has) leaves the
  // zone as it was.
  const double hours = zoneFromOffsetSeconds(siteZoneOffsetSeconds(zone_, utc));
  if (zoneInRange(hours))
    clock_.zoneField = hours;
  const SiteClock c = siteClockAt(utc, zoneHours());
  clock_.date = c.date;
  clock_.utcTimeOfDay = c.utcTimeOfDay;
  appliedZone_ = zoneHours();
  clock_.localTimeOfDay = localTimeFromUtc(clock_.utcTimeOfDay, appliedZone_);
  changedNow();
}

void Session::setDate(DateTime day) {
  source_ = MomentSource::Planned;
  clock_.date = day;
  changedNow();
}

void Session::setLocalTimeOfDay(double timeOfDay) {
  source_ = MomentSource::Planned;
  clock_.localTimeOfDay = timeOfDay;
  changedNow();
}

void Session::setUtcTimeOfDay(double timeOfDay) {
  source_ = MomentSource::Planned;
  clock_.utcTimeOfDay = timeOfDay;
  appliedZone_ = zoneHours();
  clock_.localTimeOfDay = localTimeFromUtc(timeOfDay, appliedZone_);
  changedNow();
}

void Session::setClock(const SessionClock &clock, MomentSource source) {
  clock_ = clock;
  source_ = source;
  appliedZone_ = zoneHours();
  changedNow();
}

void Session::select(int id) {
  selected_ = id;
  emit selectionChanged(id);
}

} // namespace korvane
