// korvane dish: the "Align dish" panel's numbers for one satellite, with the
// sense of the converter's turn and the compass bearing.

#include "cli/command.h"
#include "cli/dish_size.h"
#include "cli/site_moment.h"
#include "common/numbers.h"
#include "geometry/dish_panel.h"
#include "geometry/skew_sense.h"
#include "sun/magnetic_model.h"

namespace korvane::cli {
namespace {

// A panel label without its unit text (the degree sign, " mm").
std::string withoutSuffix(std::string text, const std::string &suffix) {
  // The size is checked first so that compare never starts before the string. A label shorter than
  // the suffix, or one not ending in it, comes back unchanged.
  if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
    text.erase(text.size() - suffix.size());
  return text;
}

} // namespace

CommandOutcome runDish(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto session = commandSession(cmd, ctx.clock);
  const SatelliteEntry &row = session->catalogue().row(*cmd.sat);
  // Empty when --width or --height rounds outside 1 to 10000 mm, which is a usage error rather
  // than a failure.
  const auto dish = dishWithinSizes(cmd, row.angles.elevation);
  if (!dish)
    return CommandOutcome::usage(kDishSizeError);
  const OffsetDishTexts texts = offsetDishTexts(*dish, '.');
  ctx.out << "offset: " << withoutSuffix(texts.offset, kDegreeSuffix) << '\n';
  ctx.out << "elevation: " << row.cell(kElevationCell) << '\n';
  ctx.out << "tilt: " << withoutSuffix(texts.tilt, kDegreeSuffix) << '\n';
  ctx.out << "plumb_mm: " << withoutSuffix(texts.plumb, kMillimetreSuffix) << '\n';
  ctx.out << "rotation: " << row.cell(kRotationCell) << '\n';
  // The sense comes from the signed rotation angle, while the line above prints the panel's
  // formatted cell text.
  ctx.out << "rotation_sense: " << skewSenseText(skewSense(static_cast<double>(row.angles.rotation))) << '\n';
  const std::optional<double> declination = session->sun().declination;
  // A missing declination has two causes, told apart here: a latitude the model does not cover, or
  // else a date outside its years.
  if (!declination && !magneticModelCoversLatitude(session->result().site.LatitudeNorth)) {
    ctx.out << "declination: none at the pole (the magnetic model does not cover the poles)\n";
  } else if (!declination) {
    ctx.out << "declination: outside the model's years 2025-2029\n";
  } else {
    ctx.out << "declination: " << numberText(roundHundredths(*declination)) << '\n';
    // Reached only with a declination, so the magnetic_azimuth line appears only when the
    // declination line is printed.
    ctx.out << "magnetic_azimuth: "
            << numberText(*magneticAzimuth(static_cast<double>(row.angles.azimuth), declination)) << '\n';
  }
  return CommandOutcome::done();
}

} // namespace korvane::cli
