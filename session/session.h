#pragma once
// One session of work at a site: the site with its zone, the moment (taken
// from a clock, or a date and time the user plans for), the selected
// satellite and the last recalculation. Both front ends hold one: the
// window's tabs send it what the user asked for and show what it holds;
// korvane builds one from its options over the stored settings. Every change
// is one recalculation, announced once, however many values it touches (a
// city pick sets the site, its zone and the date at the site together).

#include "jobs/site_moment.h"
#include "sun/date_time.h"
#include "sun/site_location.h"
#include "sun/site_zone.h"

#include <QObject>

#include <optional>
#include <string>

namespace korvane {

// The moment as the clock fields show it: the date at the site, the UTC and
// local times of day, and the zone in hours as typed or as the site's zone
// gives it (used to the nearest quarter hour).
struct SessionClock {
  DateTime date;
  double utcTimeOfDay = 0;
  double localTimeOfDay = 0;
  long double zoneField = 0;
};

// Where the moment came from: an instant read from a clock (the computer's,
// or a time server's answer), or a date and time the user chose.
enum class MomentSource { Clock, Planned };

class Session : public QObject {
  Q_OBJECT
public:
  // The default site, its zone, and the clock fields' design moment; no
  // recalculation is made before start().
  explicit Session(QObject *parent = nullptr);

  // --- What the session holds.
  const SiteFields &siteFields() const { return site_; }
  SiteLocation site() const { return siteLocation(site_); }
  const SiteZone &zone() const { return zone_; }
  const SessionClock &clock() const { return clock_; }
  MomentSource momentSource() const { return source_; }
  // The zone in hours that the local time is counted in.
  double zoneHours() const;
  // The zone as it is named beside clock times: "Asia/Kolkata UTC+05:30",
  // "UTC+05:30" for one set by hand.
  std::string zoneText() const;
  // The instant the clock shows: the date and the local time less the zone.
  DateTime instant() const;
  // The selected catalogue row's identity, -1 while none is selected, and
  // the row (none for an identity the catalogue lacks).
  int selected() const { return selected_; }
  const SatelliteEntry *selectedRow() const { return moment_.catalogue().find(selected_); }
  SatelliteCatalogue &catalogue() { return moment_.catalogue(); }
  const SatelliteCatalogue &catalogue() const { return moment_.catalogue(); }
  // The last recalculation: its input, the catalogue's angles, the sun.
  const SiteMoment &moment() const { return moment_; }
  const RecalculationResult &result() const { return moment_.result(); }
  const SiteSun &sun() const { return moment_.sun(); }
  // The recalculation's input for what the session holds now.
  RecalculationInput input() const;
  // The decimal separator the texts of the results are written with: the
  // user's in the window, '.' for korvane and files. Set once, before start.
  void setDecimalSeparator(char separator) { separator_ = separator; }
  bool started() const { return started_; }

  // --- Changes. Each is one recalculation (once started) and one changed();
  // within change(), one for all of them at its end.

  // From now on every change recalculates; recalculates once now.
  void start();
  // The site moved (typed, pasted, a GPS fix, a page, a city): its zone
  // becomes the one in force there and the instant stays, so the date at the
  // site may change.
  void moveSite(const SiteFields &site);
  // The site as it was stored, with its zone; where none was stored (a file
  // of an earlier version), the zone in force at the site. The clock stays.
  void restoreSite(const SiteFields &site, const std::optional<SiteZone> &zone);
  // A zone the user typed, in hours (used to the nearest quarter hour,
  // which must lie from -12 to +14): it holds until the site moves. The
  // local time becomes UTC + zone on the same date.
  void setZoneByHand(long double hours);
  // The instant `utc` shown in the site's zone: the zone's offset at that
  // instant, the date at the site, UTC and local time.
  void showInstant(DateTime utc, MomentSource source);
  // The clock fields edited one by one: the date and the local time change
  // only themselves; UTC rewrites the local time (UTC + zone).
  void setDate(DateTime day);
  void setLocalTimeOfDay(double timeOfDay);
  void setUtcTimeOfDay(double timeOfDay);
  // The clock as given (korvane's options, already settled).
  void setClock(const SessionClock &clock, MomentSource source);
  // The selected satellite; announced by selectionChanged(), also when the
  // same row is chosen again (its panels are shown afresh).
  void select(int id);

  // Runs `change` as one change: one recalculation and one changed() at its
  // end, if it changed anything.
  template <typename Change> void change(Change &&c) {
    ++depth_;
    c();
    if (--depth_ == 0 && std::exchange(pending_, false))
      announce();
  }

signals:
  // The site, its zone or the moment changed; once started, everything was
  // recalculated before this is sent.
  void changed();
  void selectionChanged(int id);

private:
  void changedNow();
  void announce();
  // The zone becomes `zone`; the instant the clock shows stays.
  void applyZone(const SiteZone &zone);

  SiteFields site_;
  SiteZone zone_;
  SessionClock clock_;
  MomentSource source_ = MomentSource::Planned;
  // The zone the local time was last counted in (the zone field's value
  // when UTC last rewrote it).
  double appliedZone_ = 0;
  int selected_ = -1;
  char separator_ = '.';
  SiteMoment moment_;
  bool started_ = false;
  int depth_ = 0;
  bool pending_ = false;
};

} // namespace korvane
