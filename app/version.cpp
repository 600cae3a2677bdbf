#include "app/version.h"

#include "sun/sun_report.h"

#include <QCoreApplication>

#include <cstring>
#include <string_view>

namespace korvane {

std::string fileVersionFrom(const char *stamped) {
  if (stamped == nullptr || std::strlen(stamped) < 2)
    return "0.0.0.0";
  return stamped;
}

std::string fileVersionString() {
#ifdef KORVANE_VERSION
  return fileVersionFrom(KORVANE_VERSION);
#else
  return fileVersionFrom(nullptr);
#endif
}

std::string supportMailAddress(const std::string &version) {
  // The subject and body come already percent-encoded (%20 is a blank, %0d a line break); the
  // version is appended unencoded.
  return std::string("mailto:") + kSupportMail + "?subject=Korvane" + kBrandWord +
         "%20support&body=Hi!%0dMy%20name%20is%20%0d%20Windows%20version%20:%20%0d%20Program%20version%20:" + version;
}

namespace {

// QT_TRANSLATE_NOOP only marks the words for translation; titleWords translates them at run time
// in the same context.
constexpr const char *kTitleWords = QT_TRANSLATE_NOOP("korvane::About", "Velmora TV: Installer's assistant v.");
// The report made without the window (korvane report) has the same title.
static_assert(std::string_view(kTitleWords) == std::string_view(kReportTitle));

} // namespace

QString titleWords() { return QCoreApplication::translate("korvane::About", kTitleWords); }

QString aboutText(const std::string &version) { return titleWords() + QString::fromStdString(version); }

} // namespace korvane
