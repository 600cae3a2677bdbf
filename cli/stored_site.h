#pragma once
// The window's stored settings for korvane: the site for the commands given
// no --lat or --lon, its zone, and the tune the Tuner tab keeps. A command run
// at the dish then works on what the installer set up in the window, read
// and repaired by the same rules (platform/stored_settings.h).

#include "cli/options.h"
#include "platform/stored_settings.h"

#include <string>
#include <vector>

namespace korvane::cli {

// Puts the stored coordinates in place of those the command line did not
// give, as the window shows them (normaliseStoredSite): a missing value is
// its field's default, a hemisphere other than 0 or 1 the default one,
// negative degrees the magnitude in the other hemisphere, degrees beyond 90
// or 180 the limit. Returns what standard error should say: which site is
// used when it is not the one stored.
std::vector<std::string> applyStoredSite(ParsedCommand &cmd, const StoredSiteRead &stored);

} // namespace korvane::cli
