#pragma once
// The program's version text and the maker's addresses.

#include "common/settings_table.h"
#include "geometry/satellite_entry.h"

#include <QString>

#include <string>

namespace korvane {

// The version the build stamped into the program, or "0.0.0.0" when it has
// none (a text shorter than two characters counts as none).
std::string fileVersionString();
std::string fileVersionFrom(const char *stamped);

// The maker's web site (kMakerWebSite) comes from the one root of the maker's
// addresses, in geometry/satellite_entry.h.
inline constexpr const char *kSupportMail = "support@example.org";
// The maker's brand, kBrandWord (common/settings_table.h), names the settings
// of the site, the dish and the selection, and stands in the support mail's
// subject.

// The mailto: address of "Email": a new message to support with a subject and
// a body asking for the sender's name and system, giving the program version.
std::string supportMailAddress(const std::string &version);

// The program's name and what it is, in the window's language: the words
// before the version in the About box and in the sun report's title line
// ("Velmora TV: Installer's assistant v.").
QString titleWords();

// The text of the About box: the title words and the version.
QString aboutText(const std::string &version);

} // namespace korvane
