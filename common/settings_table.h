#pragma once
// Every persisted value under the "VelmoraTV" key, with its default (the
// control's design value) where it has one. The names are stored on users'
// machines: never rename one.

#include <array>
#include <cstddef>

namespace korvane {

// The maker's brand: the settings of the site, the dish and the selection
// are kept under it ("VelmoraTV"), the device choice under "Korvane".
inline constexpr const char *kBrandWord = "VelmoraTV";

struct SettingDef {
  const char *name;
  int defaultValue;
};

// The site, the dish and the selection, in the order the first activation
// restores them; each missing one is written with its default.
inline constexpr std::array<SettingDef, 9> kSiteSettings = {{
    {"lat", 56},  // latitude, whole degrees
    {"latm", 46}, // latitude minutes
    {"lon", 37},  // longitude, whole degrees
    {"lonm", 8},  // longitude minutes
    {"w", 600},   // dish width, mm
    {"h", 650},   // dish height, mm
    {"n", 0},     // latitude hemisphere: 0 N, 1 S
    {"e", 0},     // longitude hemisphere: 0 E, 1 W
    {"sat", 0},   // catalogue row shown at start-up
}};

// The Tuner tab's settings, restored at the first activation after the site
// and written whenever one of them changes (defaults: StoredTuner).
inline constexpr std::array<SettingDef, 12> kTunerSettings = {{
    {"freq", 11044},       // Freq, MHz
    {"symbolrate", 44948}, // symbolrate2, ksymbols/s
    {"pol", 0},            // ComboBox2: 0 vertical, 1 horizontal
    {"lnbtype", 0},        // LNBType: 0 Ku-Band, 1 Circular, 2 C-Band, 3 Other
    {"lof1", 9750000},     // Lof1, kHz
    {"switch", 11700000},  // Switch, kHz
    {"lof2", 10600000},    // Lof2, kHz
    {"lnbpower", 1},       // LNBPower: 0 off, 1 on
    {"diseqc", 0},         // 0 none, 1 DiSEqC 1.0
    {"port", 1},           // LNB1 to LNB4: 1 to 4
    {"sound", 0},          // the tone: 0 off, 1 on
    {"soundsource", 0},    // ComboBox3: 0 the level, 1 the quality
}};

// The dish's wiring and motor on the Tuner tab, restored and written with
// the Tuner settings (defaults: StoredWiring). The switch is "diseqc" above
// together with "diseqc11".
inline constexpr std::array<SettingDef, 14> kWiringSettings = {{
    {"diseqc11", 0},        // 0 no uncommitted switch, 1 DiSEqC 1.1 (with "diseqc" 1: cascaded)
    {"uncommitted", 1},     // its port, 1 to 16
    {"burst", 0},           // tone burst: 0 none, 1 A, 2 B
    {"singlecable", 0},     // 0 off, 1 EN 50494, 2 EN 50607
    {"userband", 1},        // 1 to 8 or 32
    {"userbandfreq", 1210}, // MHz
    {"userbandpin", -1},    // -1 none, 0 to 255
    {"userbandpos", 1},     // EN 50494: 1 A, 2 B; EN 50607: 1 to 64
    {"motor", 0},           // 0 none, 1 DiSEqC 1.2, 2 USALS
    {"motorposition", 1},   // the position Go to and Store use, 0 to 255
    {"motorsteps", 1},      // steps of one Step, 1 to 128
    {"motorlimit", 750},    // USALS limit either way, tenths of a degree
    {"motorrate13", 15},    // the motor's rate at 13 V, tenths of a degree per second
    {"motorrate18", 24},    // at 18 V
}};

// The site's time zone, kept with the site. "zone" is the name of the tz
// database's zone in force at the site ("Asia/Kolkata"), set whenever the site
// changes; it is empty while the user's own offset, typed into the zone field,
// holds: "zoneminutes" keeps that offset, minutes east of UTC. A file without
// them takes the zone in force at the stored site.
inline constexpr const char *kZoneNameSetting = "zone";
inline constexpr const char *kZoneMinutesSetting = "zoneminutes";

// The window, written when it closes (the tab also when it changes). They
// have no default: without them the window takes its design size, fitted to
// the screen, and shows the Site tab.
inline constexpr std::array<const char *, 6> kWindowSettings = {
    "winleft",      // the window's inside (no frame): left edge, logical pixels
    "wintop",       // top edge
    "winwidth",     // width
    "winheight",    // height
    "winmaximized", // 0 normal, 1 maximized (the four above are then its normal place)
    "tab",          // the current tab, 0 to 4
};

namespace settings_detail {
constexpr bool sameName(const char *a, const char *b) {
  while (*a && *a == *b)
    ++a, ++b;
  return *a == *b;
}
} // namespace settings_detail

inline constexpr int settingDefault(const char *name) {
  for (const auto &s : kSiteSettings)
    if (settings_detail::sameName(s.name, name))
      return s.defaultValue;
  for (const auto &s : kTunerSettings)
    if (settings_detail::sameName(s.name, name))
      return s.defaultValue;
  for (const auto &s : kWiringSettings)
    if (settings_detail::sameName(s.name, name))
      return s.defaultValue;
  return 0;
}

// No two values share a name.
inline constexpr bool settingNamesDistinct() {
  const char *names[kSiteSettings.size() + kTunerSettings.size() + kWiringSettings.size() + kWindowSettings.size() +
                    2] = {};
  std::size_t n = 0;
  names[n++] = kZoneNameSetting;
  names[n++] = kZoneMinutesSetting;
  for (const auto &s : kSiteSettings)
    names[n++] = s.name;
  for (const auto &s : kTunerSettings)
    names[n++] = s.name;
  for (const auto &s : kWiringSettings)
    names[n++] = s.name;
  for (const char *s : kWindowSettings)
    names[n++] = s;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (settings_detail::sameName(names[i], names[j]))
        return false;
  return true;
}
static_assert(settingNamesDistinct(), "two settings share a name");

} // namespace korvane
