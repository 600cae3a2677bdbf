#pragma once
// The program's version text and the maker's addresses.

#include <string>

namespace korvane {

// The version the build stamped into the program, or "0.0.0.0" when it has
// none (a text shorter than two characters counts as none).
std::string FileVersionString();
std::string fileVersionFrom(const char *stamped);

inline constexpr const char *kMakerWebSite = "https://www.example.org/korvane/";
inline constexpr const char *kSupportMail = "support@example.org";
inline constexpr const char *kBrandWord = "VelmoraTV";

// The mailto: address of "Email": a new message to support with a subject and
// a body asking for the sender's name and system, giving the program version.
std::string supportMailAddress(const std::string &version);

// The text of the About box.
std::string aboutText(const std::string &version);

} // namespace korvane
