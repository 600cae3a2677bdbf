// korvane dish: the "Align dish" panel's numbers for one satellite.

#include "cli/command.h"
#include "cli/site_moment.h"
#include "common/numbers.h"
#include "geometry/dish_panel.h"

namespace korvane::cli {
namespace {

// A panel label without its unit text (" o", " mm").
std::string withoutSuffix(std::string text, const std::string &suffix) {
  if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
    text.erase(text.size() - suffix.size());
  return text;
}

} // namespace

CommandOutcome runDish(const ParsedCommand &cmd, CommandContext &ctx) {
  const auto site = recalculateSite(cmd, ctx.clock);
  const TSatelliteEntry &row = site->catalogue.row(*cmd.sat);
  long double elevation = 0;
  if (!parseNumber(row.cells[kElevationCell], elevation, '.'))
    return CommandOutcome::failed("the elevation of row " + std::to_string(row.id) + " is not a number");
  const auto dish = offsetDish(cmd.widthMm, cmd.heightMm, elevation);
  if (!dish)
    return CommandOutcome::usage("--width and --height must be positive sizes in mm (whole mm after rounding)");
  const TOffsetDishTexts texts = offsetDishTexts(*dish, '.');
  ctx.out << "offset: " << withoutSuffix(texts.offset, kDegreeSuffix) << '\n';
  ctx.out << "elevation: " << row.cells[kElevationCell] << '\n';
  ctx.out << "tilt: " << withoutSuffix(texts.tilt, kDegreeSuffix) << '\n';
  ctx.out << "plumb_mm: " << withoutSuffix(texts.plumb, kMillimetreSuffix) << '\n';
  ctx.out << "rotation: " << row.cells[kRotationCell] << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
