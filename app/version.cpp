#include "app/version.h"

#include <cstring>

namespace korvane {

std::string fileVersionFrom(const char *stamped) {
  if (stamped == nullptr || std::strlen(stamped) < 2)
    return "0.0.0.0";
  return stamped;
}

std::string FileVersionString() {
#ifdef KORVANE_VERSION
  return fileVersionFrom(KORVANE_VERSION);
#else
  return fileVersionFrom(nullptr);
#endif
}

std::string supportMailAddress(const std::string &version) {
  return std::string("mailto:") + kSupportMail + "?subject=Korvane" + kBrandWord +
         "%20support&body=Hi!%0dMy%20name%20is%20%0d%20Windows%20version%20:%20%0d%20Program%20version%20:" + version;
}

std::string aboutText(const std::string &version) { return "Велмора ТВ: Помощник установщика v." + version; }

} // namespace korvane
