// korvane multifeed: where the second converter of a multi-feed dish sits.

#include "cli/command.h"
#include "cli/site_moment.h"
#include "common/numbers.h"
#include "geometry/multifeed.h"

namespace korvane::cli {

CommandOutcome runMultifeed(const ParsedCommand &cmd, CommandContext &ctx) {
  // A focus of 0 puts the feed on the centre, a negative one mirrors it.
  if (!(roundHalfEven(cmd.focusMm) >= 1))
    return CommandOutcome::usage("--focus must be at least 1 mm");
  const auto session = commandSession(cmd, ctx.clock);
  const auto r = multiFeed(session->catalogue(), cmd.centre, cmd.feed, cmd.focusMm, '.');
  if (!r)
    return CommandOutcome::failed("the two rows are not both in the catalogue");
  ctx.out << "h: " << r->hText << '\n';
  ctx.out << "v: " << r->vText << '\n';
  ctx.out << "H: " << r->wholeH << '\n';
  ctx.out << "V: " << r->wholeV << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
