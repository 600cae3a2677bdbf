#include "cli/site_moment.h"

#include "sun/clock_fields.h"
#include "sun/date_time.h"

namespace korvane::cli {

RecalculationInput recalculationInput(const ParsedCommand &cmd, const SystemClockReading &clock) {
  RecalculationInput in;
  in.site = cmd.site;
  in.separator = '.';
  in.zoneField = cmd.zone ? *cmd.zone : static_cast<long double>(zoneFromOffsetSeconds(clock.zoneOffsetSeconds));
  // The site's own clock: the computer's UTC moved into the zone.
  const SiteClock now = siteClockAt(clock.nowUtc, zoneFromField(in.zoneField));
  in.date = cmd.date ? DateTime::fromCivil(cmd.date->year, cmd.date->month, cmd.date->day) : now.date;
  in.localTimeOfDay = cmd.time ? timeValue(cmd.time->hour, cmd.time->minute, cmd.time->second) : now.localTimeOfDay;
  return in;
}

std::unique_ptr<Session> commandSession(const ParsedCommand &cmd, const SystemClockReading &clock) {
  auto session = std::make_unique<Session>();
  const RecalculationInput in = recalculationInput(cmd, clock);
  SessionClock shown;
  shown.date = in.date;
  shown.localTimeOfDay = in.localTimeOfDay;
  shown.zoneField = in.zoneField;
  shown.utcTimeOfDay = localTimeFromUtc(in.localTimeOfDay, -zoneFromField(in.zoneField));
  session->change([&] {
    session->restoreSite(in.site, cmd.siteZone);
    session->setClock(shown, cmd.date || cmd.time ? MomentSource::Planned : MomentSource::Clock);
  });
  session->start();
  return session;
}

} // namespace korvane::cli
