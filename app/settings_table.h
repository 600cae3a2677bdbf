#pragma once
// Every persisted value under the "VelmoraTV" key, in the order the first
// activation restores them, with its default (the control's design value).
// The names are stored on users' machines: never rename one.

#include <array>

namespace korvane {

struct SettingDef {
  const char *name;
  int defaultValue;
};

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

inline constexpr int settingDefault(const char *name) {
  for (const auto &s : kSiteSettings) {
    const char *a = s.name, *b = name;
    while (*a && *a == *b)
      ++a, ++b;
    if (*a == *b)
      return s.defaultValue;
  }
  return 0;
}

} // namespace korvane
