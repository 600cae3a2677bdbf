// korvane motor: one command to a motorised dish, shown as its bytes
// (--dry-run) or sent through a device. 'usals' works out the motor angle of
// --sat from the site.

#include "cli/command.h"
#include "cli/device_session.h"
#include "geometry/motor_angle.h"
#include "geometry/satellite_catalogue.h"
#include "tuner/tune.h"
#include "tuner/tune_dry_run.h"

#include <cmath>
#include <cstdio>

namespace korvane::cli {
namespace {

// Degrees with one decimal, as the motor is sent them: "6.4", "-47.3", "0.0".
std::string angleText(double degrees) {
  const double shown = motorAngleTenths(degrees);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", shown == 0 ? 0.0 : shown);
  return text;
}

} // namespace

CommandOutcome runMotor(const ParsedCommand &cmd, CommandContext &ctx) {
  MotorCommand command = cmd.motor;
  if (command.action == MotorAction::GotoAngle) {
    const SatelliteCatalogue catalogue;
    const SatelliteEntry &row = catalogue.row(*cmd.sat);
    const MotorAngle angle = usalsMotorAngle(siteLocation(cmd.site), static_cast<double>(satellitePosition(row)));
    if (!angle.visible()) {
      char elevation[32];
      std::snprintf(elevation, sizeof elevation, "%.1f", angle.elevation);
      return CommandOutcome::usage("\"" + row.name + "\" " + positionLabel(row) +
                                   " lies below the horizon at the site (elevation " + elevation +
                                   " degrees): no motor turns the dish to it");
    }
    command.angleDeg = angle.degrees;
  }
  // A refused command prints nothing but its reason.
  const auto message = motorMessage(command);
  if (!message)
    return CommandOutcome::usage(message.error);
  if (command.action == MotorAction::GotoAngle)
    ctx.out << "angle: " << angleText(command.angleDeg) << '\n';
  ctx.out << "message: " << hexBytes(*message) << '\n';
  if (cmd.dryRun)
    return CommandOutcome::done();

  DeviceSession session;
  if (const Status opened = openCommandDevice(session, ctx.programFolder, cmd.device); !opened)
    return CommandOutcome::failed(opened.error);
  if (session.device().sendDiSEqC(*message, kDiSEqCOption) != 0)
    return CommandOutcome::failed("the device \"" + cmd.device + "\" did not send the command");
  ctx.out << "sent" << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
