// The session: one change is one recalculation and one announcement, the zone
// follows the site, the instant stays when the site moves, and a zone typed
// by hand holds until then.

#include "session/session.h"
#include "sun/clock_fields.h"
#include "sun/site_entry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

struct Counted {
  Session session;
  int changes = 0;
  int selections = 0;
  Counted() {
    QObject::connect(&session, &Session::changed, [this] { ++changes; });
    QObject::connect(&session, &Session::selectionChanged, [this] { ++selections; });
  }
};

void expectClock(const SessionClock &c, int y, int mo, int d, int hour, int minute) {
  const CivilDate date = c.date.civilDate();
  EXPECT_EQ(date.year, y);
  EXPECT_EQ(date.month, mo);
  EXPECT_EQ(date.day, d);
  EXPECT_NEAR(c.localTimeOfDay, timeValue(hour, minute, 0), 1e-6);
}

} // namespace

// A site picked at 22:29 UTC on the 13th in Mumbai: India's zone, and the
// clock shows the same instant there, already the 14th; one announcement.
TEST(Session, AMovedSiteTakesItsZoneAndKeepsTheInstant) {
  Counted s;
  s.session.start();
  s.session.restoreSite(siteFieldsFromDegrees(51.5, -0.12), SiteZone::named("Europe/London"));
  s.session.showInstant(DateTime::fromCivil(2026, 12, 13, 22, 29, 0), MomentSource::Clock);
  expectClock(s.session.clock(), 2026, 12, 13, 22, 29);
  s.changes = 0;
  s.session.moveSite(siteFieldsFromDegrees(19.076, 72.8777));
  EXPECT_EQ(s.changes, 1);
  EXPECT_EQ(s.session.zone().name, "Asia/Kolkata");
  EXPECT_EQ(s.session.zoneText(), "Asia/Kolkata UTC+05:30");
  expectClock(s.session.clock(), 2026, 12, 14, 3, 59);
  EXPECT_NEAR(s.session.instant().days(), DateTime::fromCivil(2026, 12, 13, 22, 29, 0).days(), 1e-6);
  // The recalculation was made for the new site and moment.
  EXPECT_NEAR(s.session.result().site.LatitudeNorth, 19.076, 1e-3);
  EXPECT_EQ(s.session.result().zone, 5.5);
}

// A stored zone holds at start; a settings file without one gets the zone in
// force at the site.
TEST(Session, ARestoredSiteKeepsItsStoredZoneOrTakesTheOneInForce) {
  Session s;
  const SiteFields kathmandu = siteFieldsFromDegrees(27.7172, 85.324);
  s.restoreSite(kathmandu, SiteZone::byHand(300));
  EXPECT_EQ(s.zone(), SiteZone::byHand(300));
  s.restoreSite(kathmandu, std::nullopt);
  EXPECT_EQ(s.zone().name, "Asia/Kathmandu");
}

// Typed zones count in quarter hours: 3.1 is still 3 and changes nothing;
// a new zone rewrites the local time from UTC and holds until the site moves.
TEST(Session, AZoneTypedByHandHoldsUntilTheSiteMoves) {
  Counted s;
  s.session.start();
  s.session.setZoneByHand(3);
  s.session.setUtcTimeOfDay(timeValue(22, 30, 0));
  EXPECT_NEAR(s.session.clock().localTimeOfDay, timeValue(1, 30, 0), 1e-9);
  s.changes = 0;
  s.session.setZoneByHand(3.1);
  EXPECT_EQ(s.changes, 0);
  s.session.setZoneByHand(5.75);
  EXPECT_EQ(s.changes, 1);
  EXPECT_EQ(s.session.zone(), SiteZone::byHand(345));
  EXPECT_NEAR(s.session.clock().localTimeOfDay, timeValue(4, 15, 0), 1e-9);
  EXPECT_EQ(s.session.zoneText(), "UTC+05:45");
  s.session.moveSite(siteFieldsFromDegrees(52.52, 13.405));
  EXPECT_EQ(s.session.zone().name, "Europe/Berlin");
}

// Nothing is recalculated before start; a change of several values is one
// recalculation; the moment's source follows what set it.
TEST(Session, ChangesAreAnnouncedOnceAndRecalculatedOnlyOnceStarted) {
  Counted s;
  s.session.moveSite(siteFieldsFromDegrees(-34.93, 138.6));
  EXPECT_EQ(s.changes, 1);
  EXPECT_EQ(s.session.result().site.LatitudeNorth, 0); // not started: nothing computed
  s.session.start();
  EXPECT_NEAR(s.session.result().site.LatitudeNorth, -34.93, 1e-3);
  s.changes = 0;
  s.session.change([&] {
    s.session.setDate(DateTime::fromCivil(2026, 6, 21));
    s.session.setLocalTimeOfDay(timeValue(12, 0, 0));
    s.session.showInstant(DateTime::fromCivil(2026, 6, 21, 2, 30, 0), MomentSource::Clock);
  });
  EXPECT_EQ(s.changes, 1);
  EXPECT_EQ(s.session.momentSource(), MomentSource::Clock);
  // Adelaide keeps UTC+9:30 in June (and 10:30 in December).
  EXPECT_EQ(s.session.zoneText(), "Australia/Adelaide UTC+09:30");
  expectClock(s.session.clock(), 2026, 6, 21, 12, 0);
  s.session.setLocalTimeOfDay(timeValue(13, 0, 0));
  EXPECT_EQ(s.session.momentSource(), MomentSource::Planned);
}

TEST(Session, TheSelectionIsAnnouncedEachTimeAndNamesItsRow) {
  Counted s;
  EXPECT_EQ(s.session.selectedRow(), nullptr);
  s.session.select(20);
  s.session.select(20);
  EXPECT_EQ(s.selections, 2);
  ASSERT_NE(s.session.selectedRow(), nullptr);
  EXPECT_EQ(s.session.selectedRow()->id, 20);
  s.session.select(-1);
  EXPECT_EQ(s.session.selectedRow(), nullptr);
}
