#pragma once
// Shared helpers of the sun tests: the sites and days the figures refer to.

#include "sun/date_time.h"
#include "sun/site_location.h"
#include "sun/sun_azimuth_time.h"
#include "sun/sun_position.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sun_test {

// 56 46' N, 37 08' E, the program's default site; zone +3.
inline const korvane::SiteLocation kDefaultSite{56 + 46 / 60.0, 37 + 8 / 60.0};
// 33 52' S, 151 12' E; zone +10.
inline const korvane::SiteLocation kSydney{-(33 + 52 / 60.0), 151 + 12 / 60.0};

inline double march17() { return korvane::dateValue(2009, 3, 17); }

// Seconds since midnight of a date-time's time of day.
inline double secondsOfDay(double x) { return korvane::timeOfDay(x) * 86400.0; }
inline double hms(int h, int m, double s) { return h * 3600.0 + m * 60.0 + s; }

// Names parameterised rows by their index.
template <class T> std::string rowName(const testing::TestParamInfo<T> &param) {
  return "row" + std::to_string(param.index);
}

// The sun-at-azimuth search done the plain way: every minute of the day
// tested with the crossing rule on positions from SunPosition, evaluated once
// for many azimuths of the same day.
class DirectSunDay {
public:
  DirectSunDay(double day, const korvane::SiteLocation &site, double zone) {
    for (int i = 0; i <= korvane::SunDay::kMinutes; ++i)
      positions_.push_back(korvane::sunPosition(korvane::sunDaySampleTime(day, i), site, zone));
  }
  const korvane::HorizontalPosition &position(int i) const { return positions_[static_cast<size_t>(i)]; }
  std::optional<double> azimuthTime(double azimuth) const {
    using korvane::AzimuthCrossing;
    std::optional<double> first;
    for (int i = 0; i < korvane::SunDay::kMinutes; ++i) {
      const AzimuthCrossing c = korvane::azimuthCrossing(position(i), position(i + 1), azimuth);
      if (c == AzimuthCrossing::AboveHorizon)
        return korvane::timeValue(i / 60, i % 60, 0);
      if (c == AzimuthCrossing::BelowHorizon && !first)
        first = korvane::timeValue(i / 60, i % 60, 0);
    }
    return first;
  }

private:
  std::vector<korvane::HorizontalPosition> positions_;
};

} // namespace sun_test
