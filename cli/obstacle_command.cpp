// korvane obstacle: whether an obstacle in front of the dish blocks the
// satellite, and from what distance one of its height stays clear.

#include "cli/command.h"
#include "cli/site_moment.h"
#include "common/numbers.h"
#include "geometry/obstacle.h"

namespace korvane::cli {
namespace {

const char *verdictText(ObstacleVerdict v) {
  switch (v) {
  case ObstacleVerdict::Blocks:
    return "blocks";
  case ObstacleVerdict::Clear:
    return "clear";
  case ObstacleVerdict::OffDirection:
    return "clear (off the satellite's direction)";
  case ObstacleVerdict::SatelliteHidden:
    break;
  }
  return "the satellite is below the horizon";
}

} // namespace

CommandOutcome runObstacle(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto session = commandSession(cmd, ctx.clock);
  const SatelliteEntry &row = session->catalogue().row(*cmd.sat);
  std::optional<double> bearing;
  if (cmd.obstacleBearing)
    bearing = static_cast<double>(*cmd.obstacleBearing);
  const ObstacleCheck check =
      checkObstacle(static_cast<double>(row.angles.azimuth), static_cast<double>(row.angles.elevation),
                    static_cast<double>(cmd.obstacleDistanceM), static_cast<double>(cmd.obstacleHeightM), bearing);
  ctx.out << "azimuth: " << row.cell(kAzimuthCell) << '\n';
  ctx.out << "elevation: " << row.cell(kElevationCell) << '\n';
  ctx.out << "obstacle_top: " << numberText(roundHundredths(check.topElevation)) << '\n';
  if (check.bearingOffset)
    ctx.out << "bearing_offset: " << numberText(roundHundredths(*check.bearingOffset)) << '\n';
  ctx.out << "verdict: " << verdictText(check.verdict) << '\n';
  if (check.clearDistance)
    ctx.out << "clear_from_m: " << numberText(*check.clearDistance) << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
